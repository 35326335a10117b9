/*
 * Builds a result's three-line tool tip, and compares two calculations by kind id and entered
 * texts only.
 */
#include "calculation.h"

QString ResultLine::toolTip() const
{
    return symbolic + QStringLiteral("\n= ") + substituted + QStringLiteral("\n= ") + text +
           QLatin1Char(' ') + unit;
}

bool Calculation::sameInputs(const Calculation &other) const
{
    return kindId == other.kindId && inputTexts == other.inputTexts;
}
