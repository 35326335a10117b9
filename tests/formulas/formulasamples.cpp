// Prints, for random admissible inputs of every kind of both programs, one
// line per result: the kind, the spreadsheet form of its 计算式 and the
// figure the program shows, then the same for a few 计算式 as an estimator
// types them. check_spreadsheet_forms.py evaluates the forms with an
// evaluator this project did not write.
//
// Usage: formulasamples [CASES_PER_KIND]

#include "insulcoatkinds.h"
#include "pilekinds.h"
#include "quantityformat.h"
#include "typedformula.h"

#include <QRandomGenerator>
#include <QTextStream>

#include <random>

namespace {

// Digits of every length the patterns admit, with and without decimals, so
// that small, large and fractional values all occur.
QString randomDecimal(QRandomGenerator &rng)
{
    const int decimals = int(rng.bounded(3));
    const int wholeDigits = 1 + int(rng.bounded(9 - decimals));
    QString text = QString::number(rng.bounded(1, 10));
    if (wholeDigits == 1 && rng.bounded(4) == 0)
        text = QStringLiteral("0");
    for (int i = 1; i < wholeDigits; ++i)
        text += QString::number(rng.bounded(10));
    if (decimals > 0) {
        text += QLatin1Char('.');
        for (int i = 0; i < decimals; ++i)
            text += QString::number(rng.bounded(10));
    }
    return text;
}

QString randomCount(QRandomGenerator &rng)
{
    const int digits = 1 + int(rng.bounded(9));
    QString text = QString::number(rng.bounded(1, 10));
    for (int i = 1; i < digits; ++i)
        text += QString::number(rng.bounded(10));
    return text;
}

const KindDescription *pileKind(const char *id)
{
    for (const KindDescription *kind : PileKinds::all()) {
        if (kind->id == QLatin1String(id))
            return kind;
    }
    return nullptr;
}

// A hand-dug pile without a lining is well pile I with D1 = d: for every
// sample of well pile I, its earthwork and core must show that pile's volume.
void printUnlinedRows(const QString &kindId, const QStringList &texts, const Calculation &wellPile,
                      QTextStream &out)
{
    const KindDescription *lined = pileKind("lined-pile");
    if (kindId != QLatin1String("well-pile-1") || !lined)
        return;
    const CalcOutcome unlined =
        calculate(*lined, texts + QStringList{QStringLiteral("0"), QStringLiteral("0")});
    if (unlined.status != CalcStatus::Done)
        return;
    const QString volume = wellPile.results.at(1).spreadsheet;
    out << "lined-pile-unlined\t" << volume << '\t' << unlined.calculation.results.at(1).text
        << '\n';
    out << "lined-pile-unlined\t" << volume << '\t' << unlined.calculation.results.at(3).text
        << '\n';
}

// Signs before powers, chains of powers and brackets of every kind: each
// figure moves far from its own should its form lose a bracket.
void printTypedFormulaRows(QTextStream &out)
{
    const QStringList texts{
        QStringLiteral("3.14×0.6²×0.8【桩头】×12"),
        QStringLiteral("(12.5+3.2)×0.24×2.8-1.5×2.1×0.24【扣门洞】"),
        QStringLiteral("-1.5×2.1×0.24【扣窗】"),
        QStringLiteral("-2²×1.5+π(0.3)²"),
        QStringLiteral("-0.6^2×4-2^-2"),
        QStringLiteral("2^3^2÷100-{[1.2+0.3]×2}³"),
        QStringLiteral("(−0.6)³×（１．５－2）×１００"),
        QStringLiteral("3×-(0.5+0.25)²-5--2"),
    };
    for (const QString &text : texts) {
        const TypedFormulaResult result = TypedFormula::evaluate(text);
        // A refused sample shows its text in place of a form, which the check
        // reports as not a spreadsheet formula.
        out << "typed-formula\t" << (result.ok ? result.spreadsheet : text) << '\t'
            << formatQuantity(result.value) << '\n';
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const int cases = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    QTextStream out(stdout);
    std::vector<const KindDescription *> kinds = PileKinds::all();
    for (const KindDescription *kind : InsulcoatKinds::all())
        kinds.push_back(kind);
    for (const KindDescription *kind : kinds) {
        // A stream of its own per kind, seeded by its id: a new kind leaves
        // every other kind's samples as they were.
        const QByteArray id = kind->id.toLatin1();
        std::seed_seq seed(id.begin(), id.end());
        QRandomGenerator rng(seed);
        for (int c = 0; c < cases; ++c) {
            QStringList texts;
            for (const InputDescription &input : kind->inputs)
                texts << (input.unit == InputUnit::Count ? randomCount(rng) : randomDecimal(rng));
            const CalcOutcome outcome = calculate(*kind, texts);
            if (outcome.status != CalcStatus::Done)
                continue;
            for (const ResultLine &line : outcome.calculation.results)
                out << kind->id << '\t' << line.spreadsheet << '\t' << line.text << '\n';
            printUnlinedRows(kind->id, texts, outcome.calculation, out);
        }
    }
    printTypedFormulaRows(out);
    return 0;
}
