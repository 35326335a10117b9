#pragma once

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
    // SQL that holds for a result aliased r while it is shown (not deleted).
    QString shownResult() const;

    struct ReadScope
    {
        qint64 projectId = 0;  // 0: every project
        qint64 afterOrder = 0; // an item's order key (its id before 部位)
        int itemLimit = -1;    // -1: no limit
        bool exactTimes = false;
        RowDetail detail = RowDetail::Full;
    };
    using ItemVisit = std::function<void(const SheetItem &)>;
    using ResultVisit = std::function<void(const SheetResult &)>;

private:
    void readShown(const ReadScope &scope, const ItemVisit &item, const ResultVisit &result) const;

    SheetStoreContext &m_context;
};
