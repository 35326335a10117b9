/*
 * Checks, evaluates and packs a typed line into a Calculation of one result, and reads such a line
 * back for editing. calculation tests the name, then the unit, then the formula through evaluate,
 * and stops at the first refusal. On success the name is split into kindTitle and caption, and the
 * trimmed formula is kept both as the input under 计算式 and as the result's symbolic and substituted
 * text. evaluate adds two checks to TypedFormula: the length a spreadsheet cell holds and the
 * store's refused characters, each with the index of the fault.
 */
#include "sheet/model/sheettypedline.h"

#include "sheet/model/sheetunit.h"

#include "quantityformat.h"
#include "sheet/model/sheetrow.h"
#include "sheet/model/sheettext.h"
#include "typedformulatoken.h"

namespace {

// The input symbol the formula is kept under; texts finds the formula by it, and it leads the
// reason given when a formula character is refused.
const QString FormulaSymbol = QStringLiteral("计算式");

// The index of the first character the store refuses and why, -1 when there
// is none.
int firstRefused(const QString &text, QString *why)
{
    // A check of the whole text first: most formulas pass it and skip the walk character by
    // character.
    if (SheetText::refusal(text).isEmpty())
        return -1;
    for (int i = 0; i < text.size();) {
        // A valid pair is tested as one character, so its halves are not each reported as half a
        // pair; a lone half is tested alone and refused.
        const int units =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        *why = SheetText::refusal(text.mid(i, units));
        if (!why->isEmpty())
            return i;
        i += units;
    }
    return -1;
}

TypedFormulaResult failure(int position, const QString &error)
{
    TypedFormulaResult result;
    result.errorPosition = position;
    result.error = error;
    return result;
}

} // namespace

Calculation SheetTypedLine::calculation(const QString &name, const QString &unit,
                                        const QString &formulaText, QString *error,
                                        int *errorPosition)
{
    QString refusal = nameRefusal(name);
    if (refusal.isEmpty())
        refusal = unitRefusal(unit);
    TypedFormulaResult result;
    if (refusal.isEmpty()) {
        result = evaluate(formulaText);
        refusal = result.error;
    }
    // result.ok decides both cases: after a name or unit refusal, evaluate was never called.
    if (!result.ok) {
        if (error)
            *error = refusal;
        if (errorPosition)
            *errorPosition = result.errorPosition;
        return Calculation();
    }
    const QString shownUnit = SheetUnit::written(unit);
    // The formula is trimmed only here. evaluate read it untrimmed, so an error position counts
    // from the text as typed.
    const QString formula = formulaText.trimmed();
    Calculation calculation;
    calculation.kindId = QLatin1String(KindId);
    QString caption;
    // The written unit is passed because plainCaption compares the caption with the unit as the
    // row shows it.
    split(name.trimmed(), shownUnit, &calculation.kindTitle, &caption);
    calculation.inputSymbols = QStringList{FormulaSymbol};
    calculation.inputTexts = QStringList{formula};
    ResultLine line;
    line.caption = caption;
    line.unit = shownUnit;
    line.value = result.value;
    line.text = formatQuantity(result.value);
    // As typed, comments and all: it is the estimator's own working.
    line.symbolic = formula;
    line.substituted = formula;
    line.spreadsheet = result.spreadsheet;
    calculation.results.push_back(line);
    if (error)
        error->clear();
    if (errorPosition)
        *errorPosition = -1;
    return calculation;
}

QString SheetTypedLine::readable(const QString &formula)
{
    using Token = TypedFormulaToken::Kind;
    QString text = formula;
    for (int i = 0; i < text.size(); ++i) {
        const QChar closer = TypedFormulaToken::commentCloser(text.at(i));
        if (!closer.isNull()) {
            // A comment runs to its closer and is left as typed. A comment with no closer ends the
            // conversion and leaves the rest of the text as it is.
            const int end = text.indexOf(closer, i + 1);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        const char16_t c = text.at(i).unicode();
        // The middle dot is a factor written close on purpose ("1.033·δ").
        if (TypedFormulaToken::at(text, i) == Token::Times && c != 0x00B7)
            text[i] = QChar(0x00D7);
        else if (TypedFormulaToken::at(text, i) == Token::Divide)
            text[i] = QChar(0x00F7);
    }
    return text;
}

TypedFormulaResult SheetTypedLine::evaluate(const QString &formulaText)
{
    // Checked first, so an over-long paste fails before any scan; the position given is the first
    // character over the limit.
    if (formulaText.size() > FormulaLimit)
        return failure(FormulaLimit, QStringLiteral("计算式最多 %1 个字符").arg(FormulaLimit));
    QString why;
    const int refused = firstRefused(formulaText, &why);
    if (refused >= 0)
        return failure(refused, FormulaSymbol + why);
    TypedFormulaResult result = TypedFormula::evaluate(formulaText);
    // π and left-out × signs make the cell's form longer than the text.
    if (result.ok && result.spreadsheet.size() > FormulaLimit)
        return failure(
            formulaText.size(),
            QStringLiteral("计算式展开后超过一个单元格能放的 %1 个字符").arg(FormulaLimit));
    return result;
}

QString SheetTypedLine::nameRefusal(const QString &name)
{
    const QString trimmed = name.trimmed();
    // A name of blanks only is refused, while an empty unit passes.
    if (trimmed.isEmpty())
        return QStringLiteral("请填写项目名称");
    if (trimmed.size() > NameLimit)
        return QStringLiteral("项目名称最多 %1 个字符").arg(NameLimit);
    const QString refusal = SheetText::refusal(trimmed);
    return refusal.isEmpty() ? QString() : QStringLiteral("项目名称") + refusal;
}

QString SheetTypedLine::unitRefusal(const QString &unit)
{
    const QString trimmed = unit.trimmed();
    if (trimmed.size() > UnitLimit)
        return QStringLiteral("单位最多 %1 个字符").arg(UnitLimit);
    const QString refusal = SheetText::refusal(trimmed);
    return refusal.isEmpty() ? QString() : QStringLiteral("单位") + refusal;
}

bool SheetTypedLine::isTypedLine(const Calculation &calculation)
{
    return calculation.kindId == QLatin1String(KindId);
}

bool SheetTypedLine::isTypedLine(const SheetItem &item)
{
    return item.kindId == QLatin1String(KindId);
}

SheetTypedLine::Texts SheetTypedLine::texts(const SheetItem &item)
{
    Texts texts;
    if (!isTypedLine(item))
        return texts;
    texts.name = item.kindTitle;
    // The name is rebuilt as title, blank and caption, which is the reverse of split.
    if (!item.results.isEmpty()) {
        const SheetResult &result = item.results.constFirst();
        if (!result.caption.isEmpty())
            texts.name += QLatin1Char(' ') + result.caption;
        texts.unit = result.unit;
        texts.formula = result.substituted;
    }
    // The kept 计算式 input, when present, replaces the result's substituted text; an item without
    // that input still gets the result's text.
    const int at = item.inputSymbols.indexOf(FormulaSymbol);
    if (at >= 0 && at < item.inputTexts.size())
        texts.formula = item.inputTexts.at(at);
    return texts;
}

QStringList SheetTypedLine::units()
{
    return {QStringLiteral("m"),  QStringLiteral("m²"), QStringLiteral("m³"), QStringLiteral("个"),
            QStringLiteral("根"), QStringLiteral("t"),  QStringLiteral("kg"), QStringLiteral("项")};
}

void SheetTypedLine::split(const QString &name, const QString &unit, QString *title,
                           QString *caption)
{
    // Only the first blank splits: "矩形桩 桩 体积" gives the title 矩形桩 and the caption "桩 体积", provided
    // plainCaption leaves that caption as it is.
    const int blank = name.indexOf(QLatin1Char(' '));
    if (blank > 0) {
        const QString rest = name.mid(blank + 1);
        // Only where the row shows the caption as it is: a unit in brackets or
        // a colon at its end would be dropped from the 项目.
        if (!rest.isEmpty() && SheetRow::plainCaption(rest, unit) == rest) {
            *title = name.left(blank);
            *caption = rest;
            return;
        }
    }
    *title = name;
    caption->clear();
}
