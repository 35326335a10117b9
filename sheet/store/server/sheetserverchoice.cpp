/*
 * Decides which store to use from two sources: a text set for this run only, held in two
 * function-local statics, and an INI file in the program folder; once a run choice is set it wins
 * over the file.
 */
#include "sheet/store/server/sheetserverchoice.h"

#include "sheet/store/core/sheetstorepaths.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char Key[] = "server";

QString &forThisRun()
{
    static QString server;
    return server;
}

bool &chosenForThisRun()
{
    static bool chosen = false;
    return chosen;
}

} // namespace

QString SheetServerChoice::current()
{
    // The flag decides, not the text: chooseForThisRun with an empty text still overrides the kept
    // server and selects the SQLite file.
    return chosenForThisRun() ? forThisRun() : kept();
}

void SheetServerChoice::chooseForThisRun(const QString &server)
{
    forThisRun() = server;
    chosenForThisRun() = true;
}

QString SheetServerChoice::keptPath()
{
    return SheetStorePaths::programFolder() + QStringLiteral("/calcsheet-server.ini");
}

QString SheetServerChoice::kept()
{
    if (!QFileInfo::exists(keptPath()))
        return QString();
    return QSettings(keptPath(), QSettings::IniFormat).value(QLatin1String(Key)).toString();
}

bool SheetServerChoice::keep(const QString &server)
{
    QSettings settings(keptPath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(Key), server);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    // A choice made in the window holds for this run too.
    if (chosenForThisRun())
        forThisRun() = server;
    return true;
}
