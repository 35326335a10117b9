#pragma once

#include <QString>

// What an input field lets be typed, keystroke by keystroke: a count of
// 1 to 999999999, or a number of up to nine digits with at most two decimals
// (or as many as a kind asks for, decimalInputPattern()).
extern const QString DecimalInputPattern;
extern const QString CountInputPattern;
QString decimalInputPattern(int decimals);
