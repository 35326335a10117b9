#include "sheet/store/server/sheetlocalsettings.h"

#include "sheet/store/core/sheetstorepaths.h"
#include "sheet/store/server/sheetserver.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

namespace {

QString settingsPath()
{
    return SheetStorePaths::programFolder() + QStringLiteral("/calcsheet-viewer.ini");
}

// The server as a group name: a connection string holds characters a
// group name does not, and need not be written out.
QString group(const SheetServer &server)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(server.connectionString().toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

} // namespace

QByteArray SheetLocalSettings::value(const SheetServer &server, const QString &key)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(group(server) + QLatin1Char('/') + key).toByteArray();
}

bool SheetLocalSettings::setValue(const SheetServer &server, const QString &key,
                                  const QByteArray &value)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(group(server) + QLatin1Char('/') + key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
