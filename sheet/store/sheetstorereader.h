#pragma once

#include "sheet/store/sheetreadscope.h"
#include "sheet/store/sheetstorecontext.h"

#include <functional>
#include <memory>

// Reading the store: items and rows, whole or a slice at a time, of a file
// of any version as it is. A read that stops before its end is counted and
// told (readFailure and the rest in the context), never taken for the end.
class SheetStoreReader
{
public:
    using RowDetail = SheetStore::RowDetail;

    explicit SheetStoreReader(SheetStoreContext &context);

    QVector<SheetItem> items() const;
    QVector<SheetRow> rows(qint64 projectId, qint64 afterOrder, int itemLimit, int firstItemNumber,
                           RowDetail detail) const;
    bool changedElsewhere();

    using ReadScope = SheetReadScope;
    using ItemVisit = SheetItemVisit;
    using ResultVisit = SheetResultVisit;

private:
    void readShown(const ReadScope &scope, const ItemVisit &item, const ResultVisit &result) const;

    SheetStoreContext &m_context;
};
