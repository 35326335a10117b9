/*
 * Decides which result rows a bill adds up and which inputs mark a result's 项目特征, and sums rows
 * into 汇总 lines. The tables are function-local statics keyed by kind id and caption joined with
 * U+001F. Until describeKinds fills them, every row is totalled and no feature inputs are found.
 * SheetTotalsAdder keeps its lines in a vector in order of first appearance, with a hash from key
 * to index to find each line again.
 */
#include "sheet/model/sheetsummary.h"

#include "kinddescription.h"
#include "quantityformat.h"

#include <QSet>

namespace {

// "kind id" \x1f "caption" of the results shown only, and their captions
// alone, so that most rows are decided by one lookup of a shared string.
QSet<QString> &untotalled()
{
    static QSet<QString> keys;
    return keys;
}

QSet<QString> &untotalledCaptions()
{
    static QSet<QString> captions;
    return captions;
}

// "kind id" \x1f "caption" of the results whose 项目特征 writes inputs.
QHash<QString, QStringList> &features()
{
    static QHash<QString, QStringList> inputs;
    return inputs;
}

} // namespace

void SheetTotalling::describeKinds(const std::vector<const KindDescription *> &kinds)
{
    for (const KindDescription *kind : kinds) {
        for (const ResultDescription &result : kind->results) {
            const QStringList &featureInputs = kind->featureInputsOf(result);
            if (!featureInputs.isEmpty())
                features().insert(kind->id + QChar(0x1f) + result.name(), featureInputs);
            // A totalled result gets no entry: isTotalled counts whatever is absent from both sets
            // as added up.
            if (result.totalled)
                continue;
            untotalled().insert(kind->id + QChar(0x1f) + result.name());
            untotalledCaptions().insert(result.name());
        }
    }
}

bool SheetTotalling::isTotalled(const QString &kindId, const QString &caption)
{
    // The caption set answers first, so most rows need no joined key. Only a caption that some
    // kind shows only is then checked against this kind, so it stays totalled in other kinds.
    return !untotalledCaptions().contains(caption) ||
           !untotalled().contains(kindId + QChar(0x1f) + caption);
}

const QStringList &SheetTotalling::featureInputs(const QString &kindId, const QString &caption)
{
    static const QStringList none;
    // The shared empty list is static, so the reference returned stays valid after the call.
    if (features().isEmpty())
        return none;
    const auto found = features().constFind(kindId + QChar(0x1f) + caption);
    return found == features().constEnd() ? none : *found;
}

int SheetTotalsAdder::line(const QString &project, const QString &unit, qint64 sectionId)
{
    QString key = project + QChar(0x1f) + unit;
    if (m_bySection)
        key += QChar(0x1f) + QString::number(sectionId);
    auto found = m_lines.find(key);
    if (found == m_lines.end()) {
        // The new line's index is the vector's size before the append. Lines are only appended, so
        // every index handed out stays valid.
        found = m_lines.insert(key, m_totals.size());
        SheetTotal total;
        total.project = project;
        total.unit = unit;
        total.sectionId = m_bySection ? sectionId : 0;
        m_totals << total;
    }
    return *found;
}

void SheetTotalsAdder::add(int line, double value)
{
    SheetTotal &total = m_totals[line];
    // The sum is unrounded and only totalText rounds it: three rows of 0.004 each show 0.00, while
    // their line shows 0.01.
    total.total += value;
    ++total.rowCount;
}

void SheetTotalsAdder::add(const SheetRow &row)
{
    if (row.totalled)
        add(line(row.project(), row.unit, row.sectionId), row.value);
}

QVector<SheetTotal> sheetTotals(const QVector<SheetRow> &rows)
{
    SheetTotalsAdder adder;
    for (const SheetRow &row : rows)
        adder.add(row);
    return adder.totals();
}

QString totalText(double total)
{
    return formatQuantity(total);
}
