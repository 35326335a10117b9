#pragma once

#include <QString>

// The painting calculator's names, for everything that shows or files them.
namespace InsulcoatNames {

// The window title, the title bar's text and the 计算书's.
inline QString title()
{
    return QStringLiteral("Insulcoat");
}

// For the data folder and the command line.
inline QString applicationName()
{
    return QStringLiteral("Insulcoat");
}

} // namespace InsulcoatNames
