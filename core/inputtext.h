#pragma once

#include <QString>

#include <optional>

// Turning what an input field holds into numbers and 计算式 texts. Only ASCII
// digits and one point count as a number: Qt's own conversions refuse other
// scripts' digits, and a refused conversion must never be taken as 0.

// A count field: 1 to 9 ASCII digits.
std::optional<int> parseCountText(const QString &text);
// A dimension field: ASCII digits with at most one point ("12." while typing
// counts as 12).
std::optional<double> parseDecimalText(const QString &text);

// A dimension as the 计算式 writes it: the entered text without a dangling
// point ("12." gives "12").
QString tidyDecimalText(const QString &text);
// Millimetres to metres on the decimal text itself, so that no binary
// artefact shows: "219" gives "0.219", "5.5" gives "0.0055", "1200" gives "1.2".
QString millimetresToMetresText(const QString &text);
