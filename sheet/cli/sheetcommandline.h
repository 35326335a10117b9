#pragma once

#include <QString>

#include <optional>

// What the command line needs to know of the program it runs in.
struct SheetProgram
{
    QString applicationName; // "Pilecalc": names the data folder
    QString title;           // "桩基础"
};

// Handles the program's own options before any application object exists:
// --help, --version, --list-projects and --export-sheet FILE. Returns the
// exit status when one of them was given or the arguments are wrong (2, told
// on stderr), nothing otherwise: the program then starts its window and Qt
// takes its own options from the arguments (sheetcommandlineoptions.h).
std::optional<int> runSheetCommandLine(int argc, char *argv[], const SheetProgram &program);
