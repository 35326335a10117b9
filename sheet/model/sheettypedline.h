#pragma once

#include "calculation.h"
#include "sheet/model/sheetitem.h"
#include "typedformula.h"

#include <QString>
#include <QStringList>

// A line of the 计算书 that no calculator makes: a 项目 the estimator names, a
// unit and a 计算式 typed as on paper ("3.6×2.4×0.12【垫层】"), kept as a
// calculation of one result. A negative figure is a deduction (扣减).
//
// A row's 项目 is kindTitle and caption joined by a blank, so a name with a
// blank is split there ("矩形桩 桩体积" reads exactly so, and adds up with a
// calculator's rows of that 项目 in the 汇总); a name without one is the
// kindTitle with an empty caption.
class SheetTypedLine
{
public:
    static constexpr char KindId[] = "typed-line";
    // A 项目 is read in one line of a column, a unit beside a figure.
    static constexpr int NameLimit = 100;
    static constexpr int UnitLimit = 20;
    // What a spreadsheet cell holds: the 计算式 is exported as one.
    static constexpr int FormulaLimit = 32767;

    // The texts a kept line was made from, to edit it again.
    struct Texts
    {
        QString name;
        QString unit;
        QString formula;
    };

    SheetTypedLine() = delete;

    // The line as the store keeps it; on a refusal a calculation without
    // results, *error saying why and *errorPosition the index of the offending
    // character of formulaText (-1 when the name or the unit is at fault).
    // Blanks around the texts are dropped.
    static Calculation calculation(const QString &name, const QString &unit,
                                   const QString &formulaText, QString *error = nullptr,
                                   int *errorPosition = nullptr);

    // TypedFormula's reading, also refusing what the store cannot keep or a
    // cell cannot hold.
    static TypedFormulaResult evaluate(const QString &formulaText);
    // Why a name or a unit cannot be kept; empty when it can.
    static QString nameRefusal(const QString &name);
    static QString unitRefusal(const QString &unit);

    // A typed 计算式 in the calculators' notation: "*" and "x" as "×", "/"
    // as "÷", comments as typed. The text kept is what was typed.
    static QString readable(const QString &formula);

    static bool isTypedLine(const Calculation &calculation);
    static bool isTypedLine(const SheetItem &item);
    // Empty texts for an item that is not a typed line.
    static Texts texts(const SheetItem &item);

    // The units offered; any other may be typed.
    static QStringList units();

private:
    static void split(const QString &name, const QString &unit, QString *title, QString *caption);
};
