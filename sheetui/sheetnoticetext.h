#pragma once

#include "sheet/store/sheetstore.h"

// What the user is told of a store's notice: the file's or the server's
// trouble, and what becomes of the calculations meanwhile.
class SheetNoticeText
{
public:
    static QString of(SheetStore::Notice kind, const SheetStore &store, const QString &path);
};
