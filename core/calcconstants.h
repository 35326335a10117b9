#pragma once

// π as the estimators' tables and the measurement code use it: seven
// decimals, not the full double value. Both programs compute and write their
// 计算式 with this one value.
inline constexpr double CalcPi = 3.1415926;
// The same value as the 计算式 writes it.
inline constexpr const char *CalcPiText = "3.1415926";
