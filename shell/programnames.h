#pragma once

#include <QString>

// A program's names, for everything that shows or files them.
struct ProgramNames
{
    QString title;           // the window title, the title bar's text and the 计算书's
    QString applicationName; // for the data folder and the command line

    static ProgramNames pilecalc()
    {
        return {QStringLiteral("桩基础"), QStringLiteral("Pilecalc")};
    }
    static ProgramNames insulcoat()
    {
        return {QStringLiteral("Insulcoat"), QStringLiteral("Insulcoat")};
    }
};
