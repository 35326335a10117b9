#pragma once

#include <QtGlobal>

class QSqlQuery;

// A deletion hides rows under a batch number, which an undo brings back.
namespace SheetDeletions {

// Within a transaction: the batch number for the next deletion (0 on failure).
qint64 nextBatch(QSqlQuery &query);
// Within a transaction: every shown row of a project hidden under batch; the
// number hidden, or -1 on failure.
int hideProjectRows(QSqlQuery &query, qint64 project, qint64 batch);

} // namespace SheetDeletions
