#pragma once

#include <QString>

class SheetServer;

// Passwords typed for servers in this run, by server: asked once, used by
// every store on that server (a test of the connection, a copy, the store
// in use), kept in memory only and never written anywhere.
class SheetPasswords
{
public:
    static QString of(const SheetServer &server);
    static void keep(const SheetServer &server, const QString &password);
    // The server refused it: the next try asks again.
    static void forget(const SheetServer &server);
};
