#include "sheet/model/sheetrowbuilder.h"

#include "sheet/model/sheetunit.h"

#include "kinddescription.h"
#include "quantityformat.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/model/sheettypedline.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether an earlier version's rounding may have kept another figure: only
// near half a hundredth, by more than the rounding to 15 digits can move it,
// and below 1e13, where the two rules part.
bool nearHalfHundredth(double value)
{
    const double hundredths = std::fabs(value) * 100;
    if (!std::isfinite(value) || hundredths >= 1e15)
        return false;
    return std::fabs(hundredths - std::floor(hundredths) - 0.5) <
           std::max(1e-4, hundredths * 1e-13);
}

} // namespace

SheetRowBuilder::SheetRowBuilder(int firstItemNumber) : m_nextItemNumber(firstItemNumber) {}

void SheetRowBuilder::beginItem(const SheetItem &item)
{
    m_item.itemId = item.id;
    m_item.sectionId = item.sectionId;
    m_item.order = item.order;
    m_item.resultNumber = 0;
    m_item.created = item.created;
    m_item.kindTitle = shared(item.kindTitle);
    m_kindId = item.kindId;
    m_typedLine = SheetTypedLine::isTypedLine(item);
    m_item.inputs = SheetRow::inputsText(item.inputSymbols, item.inputTexts);
    m_inputSymbols = item.inputSymbols;
    m_inputTexts = item.inputTexts;
    m_featureMade = false;
    m_numbered = false;
}

void SheetRowBuilder::addResult(const SheetResult &result)
{
    if (!m_numbered) {
        m_item.itemNumber = m_nextItemNumber++;
        m_numbered = true;
    }
    SheetRow row = m_item;
    row.resultId = result.id;
    row.resultNumber = ++m_item.resultNumber;
    auto written = m_units.constFind(result.unit);
    if (written == m_units.constEnd())
        written = m_units.insert(result.unit, shared(SheetUnit::written(result.unit)));
    row.unit = *written;
    // Few captions, many rows: each is cleaned once.
    const QPair<QString, QString> key(result.caption, result.unit);
    auto plain = m_captions.find(key);
    if (plain == m_captions.end())
        plain = m_captions.insert(key, SheetRow::plainCaption(result.caption, result.unit));
    row.caption = *plain;
    row.totalled = SheetTotalling::isTotalled(m_kindId, row.caption);
    const QPair<QString, QString> kindCaption(m_kindId, row.caption);
    auto features = m_featureInputs.constFind(kindCaption);
    if (features == m_featureInputs.constEnd())
        features = m_featureInputs.insert(kindCaption,
                                          SheetTotalling::featureInputs(m_kindId, row.caption));
    if (!features->isEmpty()) {
        // An item's results mostly share their kind's inputs: written once.
        if (!m_featureMade || m_featureOf != *features) {
            m_featureOf = *features;
            m_feature = shared(featureText(*features, m_inputSymbols, m_inputTexts));
            m_featureMade = true;
        }
        row.feature = m_feature;
    }
    row.remark = result.remark.isEmpty() ? QString() : result.remark;
    // A typed line in the calculators' notation, however it was typed.
    row.formula = m_typedLine ? SheetTypedLine::readable(result.substituted) : result.substituted;
    row.spreadsheetFormula = result.spreadsheet;
    row.symbolic = shared(result.symbolic);
    // Kept as the result field showed it; a figure an earlier version
    // rounded near a half-cent is shown as it is rounded now.
    row.quantity = nearHalfHundredth(result.value) ? formatQuantity(result.value) : result.text;
    row.value = result.value;
    m_rows.append(std::move(row));
}

void SheetRowBuilder::addItem(const SheetItem &item)
{
    beginItem(item);
    for (const SheetResult &result : item.results)
        addResult(result);
}

QVector<SheetRow> SheetRowBuilder::takeRows()
{
    QVector<SheetRow> rows;
    rows.swap(m_rows);
    return rows;
}

QString SheetRowBuilder::shared(const QString &text)
{
    const auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    m_texts.insert(text);
    return text;
}

QVector<SheetRow> SheetRowBuilder::rowsOf(const QVector<SheetItem> &items, int firstItemNumber)
{
    SheetRowBuilder builder(firstItemNumber);
    for (const SheetItem &item : items)
        builder.addItem(item);
    return builder.takeRows();
}
