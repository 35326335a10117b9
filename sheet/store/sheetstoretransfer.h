#pragma once

#include "sheet/store/sheetstorecontext.h"

// Moving a project between stores (the SQLite file and a server, either
// way): read whole from the source, written into this store in one
// transaction, so that the copy is all there or not at all.
class SheetStoreTransfer
{
public:
    explicit SheetStoreTransfer(SheetStoreContext &context) : m_context(context) {}

    SheetStore::CopyReport copyProjectFrom(SheetStore &source, const QString &name);

private:
    SheetStoreContext &m_context;
};
