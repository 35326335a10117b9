#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One result of a calculation with the working that led to it (its 计算式),
// in the forms a person reads and a spreadsheet evaluates.
struct ResultLine
{
    QString caption;     // the page's caption without its colon: "桩体积"
    QString unit;        // "m³"
    double value = 0;    // as computed, before rounding
    QString text;        // two decimals, exactly as the result field shows it
    QString symbolic;    // "V = π×(D+1.033δ)×1.033δ×L"
    QString substituted; // the values put in: "3.1415926×(0.219+1.033×0.05)×1.033×0.05×100"
    QString spreadsheet; // plain ASCII: "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100"

    // Three lines: the formula in symbols, "= " and the values put in,
    // "= " and the shown figure with its unit.
    QString toolTip() const;
};

// What one press of 计算 that showed results computed.
struct Calculation
{
    QString kindId;           // stable, ASCII: "rectangular-pile"
    QString kindTitle;        // as a person names it: "矩形桩", "阀门"
    QStringList inputSymbols; // in field order: "N", "H", "H1", ...
    QStringList inputTexts;   // the texts as entered, in field order
    std::vector<ResultLine> results;

    // Same kind and same entered texts: pressing 计算 again on unchanged
    // inputs gives an equal calculation.
    bool sameInputs(const Calculation &other) const;
};
