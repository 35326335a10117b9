#pragma once

class QLineEdit;
struct ResultLine;

// How a result field presents what it holds, the same on every page.

// Writes the two-decimal text, shows its first digits (a long figure loses
// its decimals off the right edge, never its leading digits), puts the
// 计算式 in the tooltip and gives the text its normal colour.
void showResultLine(QLineEdit *field, const ResultLine &line);

// A figure whose inputs have changed since it was computed: muted grey, text
// and copying unchanged. A fresh calculation gives the normal colour back.
void setResultStale(QLineEdit *field, bool stale);
bool isResultStale(const QLineEdit *field);

// After a refused calculation no 计算式 is offered for the figures that stay.
void clearResultToolTip(QLineEdit *field);
