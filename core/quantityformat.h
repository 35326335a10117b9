#pragma once

#include <QString>

// A quantity as a result field shows it: fixed-point, two decimals, "." as
// the point, never grouped and never in exponent notation. Rounded as the
// measurement code rounds (四舍五入) the figure a spreadsheet shows for the
// same double: first to 15 significant digits, then half away from zero to
// hundredths, so 0.075 is 0.08 though its double lies just below. From 1e13
// on, where 15 digits do not reach the hundredths, the double's own value
// is rounded.
QString formatQuantity(double value);
