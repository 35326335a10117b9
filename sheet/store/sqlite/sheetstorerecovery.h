#pragma once

#include "sheet/store/core/sheetstorecontext.h"

struct SheetSalvagedFile;

// Carrying what can still be read from a damaged file into the store's own
// connection: the fresh file of a carry-over, or memory where the damaged
// file cannot be moved aside.
class SheetStoreRecovery
{
public:
    explicit SheetStoreRecovery(SheetStoreContext &context) : m_context(context) {}

    // Counts what was carried in salvaged, salvagedRows and deletionsUnread.
    void salvage(const QString &damagedPath);

private:
    SheetSalvagedFile readDamaged(const QString &damagedPath);

    SheetStoreContext &m_context;
};
