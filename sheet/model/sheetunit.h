#pragma once

#include <QString>

// A unit as a bill writes it: "m3", "M3" and "立方米" are all "m³", so that
// the 汇总 never splits one unit written two ways.
class SheetUnit
{
public:
    // The bill's way of writing a unit typed or kept some other way; any
    // other unit is handed back trimmed, as typed.
    static QString written(const QString &unit);
};
