#pragma once

#include "sheet/model/sheetrow.h"
#include "sheet/store/core/sheetreadscope.h"
#include "sheet/store/core/sheetstorecontext.h"

#include <functional>
#include <memory>

// Reading the store: items and rows, whole or a slice at a time, of a file
// of any version as it is. A read that stops before its end is counted and
// told (readFailure and the rest in the context), never taken for the end.
class SheetStoreReader
{
public:
    using RowDetail = SheetRowDetail;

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
