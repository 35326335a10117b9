#pragma once

#include <QString>

// The pile calculator's names, for everything that shows or files them.
namespace PilecalcNames {

// The window title, the title bar's text and the 计算书's.
inline QString title()
{
    return QStringLiteral("桩基础");
}

// For the data folder and the command line.
inline QString applicationName()
{
    return QStringLiteral("Pilecalc");
}

} // namespace PilecalcNames
