#pragma once

#include "sheet/store/core/sheetstorereader.h"

// Reading the SQLite file of any version as it is: two ordered statements,
// the items and their rows, merged as they step.
class SheetFileReader
{
public:
    explicit SheetFileReader(SheetStoreContext &context) : m_context(context) {}

    void read(const SheetStoreReader::ReadScope &scope, const SheetStoreReader::ItemVisit &item,
              const SheetStoreReader::ResultVisit &result) const;

private:
    SheetStoreContext &m_context;
};
