// The command line as Pilecalc's main() would run it; 100 when the program
// would start its window instead.

#include "sheet/cli/sheetcommandline.h"

int main(int argc, char *argv[])
{
    const SheetProgram program{QStringLiteral("Pilecalc"), QStringLiteral("桩基础")};
    if (const std::optional<int> status = runSheetCommandLine(argc, argv, program))
        return *status;
    return 100;
}
