// Reading the SQLite file: two ordered reads merged as they step. A join
// would repeat every item's columns on each of its results, and large sheets
// open slower. Both reads run in the one read transaction of the connection,
// so they see the same items.

#include "sheet/store/sqlite/sheetfilereader.h"

#include "sheet/store/core/sheetlocaltimes.h"
#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/sqlite/sheetsqlitecursor.h"

#include <QScopeGuard>
#include <QSqlDatabase>

void SheetFileReader::read(const SheetStoreReader::ReadScope &scope,
                           const SheetStoreReader::ItemVisit &item,
                           const SheetStoreReader::ResultVisit &result) const
{
    // A version-1 file read as it is: all of it is the one project.
    const bool byProject = scope.projectId > 0 && m_context.schemaVersion >= 2;
    const QSqlDatabase db = QSqlDatabase::database(m_context.connection, false);
    // Since version 4 a project's items are read in their order (ord), which
    // 部位 and moves set; before it, and across projects, in the order they
    // were made. A slice goes on after the order key of the last item read.
    const bool ordered = byProject && m_context.schemaVersion >= 4;
    const QString order = ordered ? QStringLiteral("ord") : QStringLiteral("id");
    const QString placed = m_context.schemaVersion >= 4 ? QStringLiteral("section_id, ord, remark")
                                                        : QStringLiteral("0, id, ''");
    // Items whose rows are all deleted are passed over in the merge below,
    // and the limit is counted there too: both statements step only as far
    // as they are read, so neither needs to ask each item for its rows.
    const QString itemSql =
        QStringLiteral("SELECT id, created, kind_id, kind_title, input_symbols, input_texts, %1, %2"
                       " FROM item WHERE %3 > :after%4 ORDER BY %3, id")
            .arg(m_context.schemaVersion < 2 ? QStringLiteral("1") : QStringLiteral("project_id"),
                 placed, order,
                 byProject ? QStringLiteral(" AND project_id = :project") : QString());
    // Driven by the project's items, so a small project in a large store
    // reads only its own results. The "+" on the join keeps SQLite from
    // carrying the range on i.id over to r.item_id, which made it scan every
    // later result for each item; the range itself stays on the item (its
    // order key) so that a
    // slice starts at its first item instead of walking every earlier one.
    const QString resultSql =
        (byProject ? QStringLiteral(
                         "SELECT r.item_id, r.id, r.position, r.caption, r.unit, r.value, r.text,"
                         " r.symbolic, r.substituted, r.spreadsheet, r.remark"
                         " FROM item i CROSS JOIN result r ON r.item_id = +i.id AND %1"
                         " WHERE i.project_id = :project AND i.ORDER > :after"
                         " ORDER BY i.ORDER, i.id, r.position")
                   : QStringLiteral(
                         "SELECT r.item_id, r.id, r.position, r.caption, r.unit, r.value, r.text,"
                         " r.symbolic, r.substituted, r.spreadsheet, r.remark FROM result r"
                         " WHERE %1 AND r.item_id > :after ORDER BY r.item_id, r.position"))
            .arg(SheetSql::shownResult(m_context.schemaVersion))
            .replace(QStringLiteral("i.ORDER"), QLatin1String("i.") + order);
    SheetSqliteCursor items(db, itemSql);
    SheetSqliteCursor results(db, resultSql);
    // A read that stops on an error is told, never taken for the end; the
    // first failure stays for the command line, each is counted for a window.
    bool unplaced = false;
    const auto noteFailure = qScopeGuard([&]() {
        if (unplaced) {
            m_context.readFailures.note(
                QStringLiteral("计算书中有的行无法排入它的项（项的顺序不一致），未能读完"), false);
            return;
        }
        for (const SheetSqliteCursor *query : {&items, &results}) {
            if (query->failed()) {
                m_context.readFailures.note(query->errorText(),
                                            SheetSql::isDamageCode(query->errorCode()));
                return;
            }
        }
    });
    if (!items.isValid() || !results.isValid())
        return;
    for (SheetSqliteCursor *query : {&items, &results}) {
        query->bind(":after", scope.afterOrder);
        if (byProject)
            query->bind(":project", scope.projectId);
    }
    const bool full = scope.detail == SheetRowDetail::Full;
    SheetLocalTimes times;
    SheetItem head;
    SheetResult shown;
    qint64 currentItem = 0;
    int itemsLeft = scope.itemLimit;
    // Both reads go in the same order, so an item with no row shown is one
    // that the results pass over.
    while (results.next()) {
        const qint64 itemId = results.integer(0);
        while (currentItem != itemId) {
            // Rows are never passed over quietly: one whose item the ordered
            // read of items has passed already cannot be placed.
            if (!items.next()) {
                unplaced = !items.failed();
                return;
            }
            currentItem = items.integer(0);
            if (currentItem != itemId)
                continue;
            if (itemsLeft-- == 0)
                return;
            head.id = currentItem;
            head.kindId = items.repeatedText(2);
            head.kindTitle = items.repeatedText(3);
            head.projectId = items.integer(6);
            head.sectionId = items.integer(7);
            head.order = items.integer(8);
            head.remark = items.text(9);
            if (full) {
                const qint64 created = items.integer(1);
                head.created =
                    scope.exactTimes ? QDateTime::fromMSecsSinceEpoch(created) : times.at(created);
            }
            // An export's rows too: the 项目特征 is made of them.
            head.inputSymbols = SheetSql::splitInputs(items.repeatedText(4));
            head.inputTexts = SheetSql::splitInputs(items.text(5));
            item(head);
        }
        if (currentItem != itemId)
            continue;
        shown.id = results.integer(1);
        shown.position = int(results.integer(2));
        shown.caption = results.repeatedText(3);
        shown.unit = results.repeatedText(4);
        shown.value = results.real(5);
        shown.text = results.text(6);
        if (full)
            shown.symbolic = results.text(7);
        shown.substituted = results.text(8);
        shown.spreadsheet = results.text(9);
        shown.remark = m_context.schemaVersion >= 4 ? head.remark : results.text(10);
        result(shown);
    }
}
