#pragma once

#include <QString>
#include <QStringList>

// A 计算式 written once, in the closed form a person would write, and shown
// in three forms. The template is plain text over the kind's input symbols
// with a few marks:
//   ×      multiplication, shown "×", written "*" for a spreadsheet;
//   ·      multiplication a person leaves out ("1.033·δ" reads "1.033δ"),
//          shown "×" once values stand in its place;
//   ² ³    powers, written "^2" and "^3" for a spreadsheet;
//   [ ]    brackets, written "( )" for a spreadsheet;
//   π      shown as π in symbols, as 3.1415926 with values.
// Everything else (digits, points, + - / and parentheses) is copied as it is.
class FormulaTemplate
{
public:
    enum Form
    {
        Symbolic,    // "π×(D+1.033δ)×1.033δ×L"
        Substituted, // "3.1415926×(0.219+1.033×0.05)×1.033×0.05×100"
        Spreadsheet, // "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100"
    };

    // symbols and values pair up by index; the longest symbol that matches
    // wins, so "H1" is not read as "H" followed by "1".
    FormulaTemplate(const QStringList &symbols, const QStringList &values);

    QString render(const QString &formula, Form form) const;

private:
    int matchSymbol(const QString &formula, int at) const;

    QStringList m_symbols;
    QStringList m_values;
};
