/*
 * Checks, within a change, whether an item still has the remark, the calculation and the section
 * that an undo or redo expects, each only when the expectation asks for it. The checks run in that
 * order and stop at the first mismatch, which fills *error with what the item holds now. When the
 * item is not found or a query fails, the result is false and *error is left untouched.
 */
#include "sheet/store/core/sheetitemcheck.h"

#include "sheet/model/sheetrow.h"
#include "sheet/model/sheettypedline.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Fills the %1 of every mismatch message as the one who made the other change.
const QString Elsewhere = QStringLiteral("别人（或另一个窗口）");

} // namespace

bool SheetItemCheck::holds(QSqlQuery &query, qint64 itemId, const SheetExpectation &expected,
                           QString *error)
{
    if (expected.checksRemark && !remarkHolds(query, itemId, expected.remark, error))
        return false;
    if (expected.checksCalculation && !calculationHolds(query, itemId, expected.calculation, error))
        return false;
    // An item with no entry in expected.sections passes whatever section it is in.
    const auto section = expected.sections.constFind(itemId);
    return section == expected.sections.cend() || sectionHolds(query, itemId, *section, error);
}

bool SheetItemCheck::remarkHolds(QSqlQuery &query, qint64 itemId, const QString &remark,
                                 QString *error)
{
    SheetSql::prepare(query, QStringLiteral("SELECT remark FROM item WHERE id = ?"));
    query.addBindValue(itemId);
    if (!query.exec() || !query.next())
        return false;
    const QString now = query.value(0).toString();
    query.finish();
    if (now == remark)
        return true;
    *error = now.isEmpty() ? QStringLiteral("这一项的备注已被%1清空").arg(Elsewhere)
                           : QStringLiteral("这一项的备注已被%1改为“%2”").arg(Elsewhere, now);
    return false;
}

// A calculator's inputs make its results; a typed line is its name, unit
// and 计算式.
bool SheetItemCheck::calculationHolds(QSqlQuery &query, qint64 itemId,
                                      const Calculation &calculation, QString *error)
{
    // The LEFT JOIN on position 0 still gives one row for an item that has no result row; caption
    // and unit are then null.
    SheetSql::prepare(query, QStringLiteral("SELECT i.kind_id, i.kind_title, i.input_symbols,"
                                            " i.input_texts, r.caption, r.unit FROM item i"
                                            " LEFT JOIN result r ON r.item_id = i.id"
                                            " AND r.position = 0 WHERE i.id = ?"));
    query.addBindValue(itemId);
    if (!query.exec() || !query.next())
        return false;
    const QString kindTitle = query.value(1).toString();
    const QStringList symbols = SheetSql::splitInputs(query.value(2).toString());
    const QStringList texts = SheetSql::splitInputs(query.value(3).toString());
    // A calculation kept with some rows deleted lists only those shown: its
    // inputs say all there is. A typed line's one row holds its name and unit.
    const bool typed = SheetTypedLine::isTypedLine(calculation);
    // The input symbols are not compared; they are read only for the message. Caption and unit
    // count only for a typed line with at least one result. So renaming a typed line's row is a
    // mismatch, while a calculator with rows deleted still matches while its kind and input texts
    // are equal.
    const bool same = query.value(0).toString() == calculation.kindId &&
                      kindTitle == calculation.kindTitle && texts == calculation.inputTexts &&
                      (!typed || calculation.results.empty() ||
                       (query.value(4).toString() == calculation.results.front().caption &&
                        query.value(5).toString() == calculation.results.front().unit));
    query.finish();
    if (same)
        return true;
    *error = QStringLiteral("这一项已被%1改为“%2 %3”")
                 .arg(Elsewhere, kindTitle, SheetRow::inputsText(symbols, texts));
    return false;
}

bool SheetItemCheck::sectionHolds(QSqlQuery &query, qint64 itemId, qint64 sectionId, QString *error)
{
    // The inner join gives no row for an item whose section_id matches no section, and that
    // returns false without an error.
    SheetSql::prepare(query, QStringLiteral("SELECT s.id, s.name FROM item i"
                                            " JOIN section s ON s.id = i.section_id"
                                            " WHERE i.id = ?"));
    query.addBindValue(itemId);
    if (!query.exec() || !query.next())
        return false;
    const qint64 now = query.value(0).toLongLong();
    const QString name = query.value(1).toString();
    query.finish();
    if (now == sectionId)
        return true;
    *error = QStringLiteral("这一项已被%1移到部位“%2”").arg(Elsewhere, name);
    return false;
}
