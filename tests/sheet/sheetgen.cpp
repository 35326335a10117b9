// Writes a large 计算书 for trying the window, the exports and the command
// line by hand or from a script:
//   sheetgen PATH ITEMS [PROJECTS] [SCHEMA_VERSION]

#include "sheetgenerator.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: sheetgen PATH ITEMS [PROJECTS] [SCHEMA_VERSION]\n");
        return 2;
    }
    if (QFileInfo::exists(args.at(1))) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(args.at(1)));
        return 2;
    }
    const int projects = qMax(1, args.value(3, QStringLiteral("1")).toInt());
    const int version = args.value(4, QString::number(SheetStore::SchemaVersion)).toInt();
    if (!generateSheet(args.at(1), args.at(2).toInt(), projects, version)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
