#pragma once

#include <QByteArray>
#include <QString>

class SheetServer;

// A person's own settings (the window's size and the like) for a server
// whose 计算书 this user may only read: kept on this computer, beside the
// program's own file, never tried on the server.
class SheetLocalSettings
{
public:
    static QByteArray value(const SheetServer &server, const QString &key);
    static bool setValue(const SheetServer &server, const QString &key, const QByteArray &value);
};
