#pragma once

#include "sheet/store/core/sheetstorecontext.h"

#include <functional>

class QSqlQuery;

// Writing to the store: new calculations, and those waiting in order until
// they can be written; deleting rows under a batch number and taking a batch
// back; remarks. Each change is one transaction.
class SheetStoreWriter
{
public:
    using Pending = SheetStoreContext::Pending;

    explicit SheetStoreWriter(SheetStoreContext &context) : m_context(context) {}

    bool append(const Calculation &calculation);
    bool retryPending();
    qint64 clear(const QVector<qint64> &resultIds);
    // Every row of the current project.
    qint64 clearProject();
    bool restore(qint64 batch);
    bool setRemark(qint64 resultId, const QString &remark, qint64 basedOn = 0);

private:
    bool writePending(int countBefore);
    bool writeItem(const Pending &waiting, SheetItem *item);
    qint64 markDeleted(const std::function<bool(QSqlQuery &, qint64, int *)> &hide);

    SheetStoreContext &m_context;
};
