#pragma once

#include <QString>

// A quantity as a result field shows it: fixed-point, two decimals, correctly
// rounded, "." as the point, never grouped and never in exponent notation.
QString formatQuantity(double value);
