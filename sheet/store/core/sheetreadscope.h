#pragma once

#include "sheet/model/sheetitem.h"
#include "sheet/store/core/sheetstoretypes.h"

#include <functional>

// What a read of the items and rows shown covers, and where each goes.
struct SheetReadScope
{
    qint64 projectId = 0;  // 0: every project
    qint64 afterOrder = 0; // an item's order key (its id before 部位)
    int itemLimit = -1;    // -1: no limit
    bool exactTimes = false;
    SheetRowDetail detail = SheetRowDetail::Full;
};
using SheetItemVisit = std::function<void(const SheetItem &)>;
using SheetResultVisit = std::function<void(const SheetResult &)>;
