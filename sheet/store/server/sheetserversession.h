#pragma once

#include "sheet/store/server/sheetserver.h"

// What a store on a server keeps beside what every store keeps.
struct SheetServerSession
{
    SheetServer server;
    // The server asked for a password that was not given; one typed is
    // kept in memory only (SheetPasswords), never written anywhere.
    bool needsPassword = false;
    int version = 0; // of the server's tables
};
