/*
 * Turns a kind's field texts into a Calculation. calculate checks every field for emptiness first,
 * then converts each field through readInput according to its unit, and runs the kind's compute
 * function. It then renders each result's formula template in three forms from the converted value
 * texts. featureText separately builds a 项目特征 from kept texts, normalising each value with
 * featureValue so that equal numbers typed differently give the same text.
 */
#include "kinddescription.h"

#include "formulatemplate.h"
#include "inputtext.h"
#include "quantityformat.h"

QString ResultDescription::name() const
{
    QString text = caption.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    // A trailing bracketed unit is cut, so "保温体积(m3):" gives "保温体积". A bracket at the very start
    // is left alone, because open must be past the first character.
    if (text.endsWith(QLatin1Char(')'))) {
        const int open = text.lastIndexOf(QLatin1Char('('));
        if (open > 0)
            text.truncate(open);
    }
    return text;
}

QStringList KindDescription::inputSymbols() const
{
    QStringList symbols;
    for (const InputDescription &input : inputs)
        symbols << input.symbol;
    return symbols;
}

const QStringList &KindDescription::featureInputsOf(const ResultDescription &result) const
{
    // The reference points into either this kind or the given result, so it is valid only while
    // both live.
    return result.featureInputs.isEmpty() ? featureInputs : result.featureInputs;
}

namespace {

// "108.50" and "0108" are the 108.5 and 108 of another line: one 特征.
QString featureValue(const QString &text)
{
    QString value = tidyDecimalText(text.trimmed());
    // Trailing zeros are chopped only when there is a point, so "108.50" gives "108.5" while "100"
    // stays "100".
    if (value.contains(QLatin1Char('.'))) {
        while (value.endsWith(QLatin1Char('0')))
            value.chop(1);
        if (value.endsWith(QLatin1Char('.')))
            value.chop(1);
    }
    // Leading zeros go unless the point follows them: "0108" gives "108" and "0.5" stays "0.5".
    while (value.size() > 1 && value.startsWith(QLatin1Char('0')) &&
           value.at(1) != QLatin1Char('.'))
        value.remove(0, 1);
    return value;
}

} // namespace

QString featureText(const QStringList &featureSymbols, const QStringList &symbols,
                    const QStringList &texts)
{
    QStringList parts;
    for (const QString &symbol : featureSymbols) {
        // A feature symbol missing from symbols, or past the end of texts, is skipped rather than
        // written with an empty value.
        const int at = symbols.indexOf(symbol);
        if (at < 0 || at >= texts.size())
            continue;
        // Without "=", symbol "D2" with value "1.2" would read "D21.2", whereas "D" with "108"
        // reads plainly as "D108".
        const bool digitLast = !symbol.isEmpty() && symbol.back().isDigit();
        parts << symbol + (digitLast ? QStringLiteral("=") : QString()) +
                     featureValue(texts.at(at));
    }
    return parts.join(QLatin1Char(' '));
}

namespace {

// The number a field holds and the text the 计算式 writes for it.
std::optional<std::pair<double, QString>> readInput(const InputDescription &input,
                                                    const QString &text)
{
    if (input.unit == InputUnit::Count) {
        const std::optional<int> count = parseCountText(text);
        if (!count)
            return std::nullopt;
        // A count's text goes into the 计算式 unchanged, since parseCountText has already required it
        // to be plain digits.
        return std::make_pair(double(*count), text);
    }
    const std::optional<double> value = parseDecimalText(text);
    if (!value)
        return std::nullopt;
    // Only the 计算式 text is converted to metres; the number handed to compute stays in millimetres,
    // as entered.
    return std::make_pair(*value, input.unit == InputUnit::Millimetre
                                      ? millimetresToMetresText(text)
                                      : tidyDecimalText(text));
}

} // namespace

std::vector<const KindDescription *> kindList(const std::vector<KindDescription> &kinds)
{
    std::vector<const KindDescription *> list;
    // The pointers address elements of kinds, so kinds must not be resized or destroyed while the
    // list is in use.
    list.reserve(kinds.size());
    for (const KindDescription &kind : kinds)
        list.push_back(&kind);
    return list;
}

CalcOutcome calculate(const KindDescription &kind, const QStringList &texts)
{
    CalcOutcome outcome;
    // A text count that differs from the kind's input count leaves the default Incomplete status
    // and an empty calculation.
    if (texts.size() != int(kind.inputs.size()))
        return outcome;
    // Every field is looked at for emptiness before any is converted.
    for (const QString &text : texts) {
        if (text.isEmpty())
            return outcome;
    }
    std::vector<double> numbers;
    QStringList valueTexts;
    for (int i = 0; i < texts.size(); ++i) {
        const auto input = readInput(kind.inputs[size_t(i)], texts[i]);
        // A field that does not convert, such as "1.2.3" or ".5", also ends as Incomplete. numbers
        // and valueTexts stay parallel to the inputs.
        if (!input)
            return outcome;
        numbers.push_back(input->first);
        valueTexts << input->second;
    }
    const std::optional<std::vector<double>> values = kind.compute(numbers);
    // A compute function that returns a different number of values than the kind has results is
    // treated as a refusal, so the loop below never indexes past values.
    if (!values || values->size() != kind.results.size()) {
        outcome.status = CalcStatus::Refused;
        return outcome;
    }

    Calculation &calculation = outcome.calculation;
    calculation.kindId = kind.id;
    calculation.kindTitle = kind.title.trimmed();
    calculation.inputSymbols = kind.inputSymbols();
    // The raw texts are kept, not the tidied ones, so sameInputs treats "12." and "12" as
    // different inputs.
    calculation.inputTexts = texts;
    // Values are paired with symbols as tidied or converted texts, so with D entered as 219 in
    // millimetres the 计算式 substitutes 0.219.
    const FormulaTemplate formula(calculation.inputSymbols, valueTexts);
    for (size_t r = 0; r < kind.results.size(); ++r) {
        const ResultDescription &result = kind.results[r];
        ResultLine line;
        line.caption = result.name();
        line.unit = result.unit;
        line.value = (*values)[r];
        line.text = formatQuantity(line.value);
        // Only the symbolic form gets the result symbol and " = " in front, as in "V = π×…"; the
        // other two forms hold just the right-hand side.
        line.symbolic = result.symbol + QStringLiteral(" = ") +
                        formula.render(result.formula, FormulaTemplate::Symbolic);
        line.substituted = formula.render(result.formula, FormulaTemplate::Substituted);
        line.spreadsheet = formula.render(result.formula, FormulaTemplate::Spreadsheet);
        calculation.results.push_back(line);
    }
    outcome.status = CalcStatus::Done;
    return outcome;
}
