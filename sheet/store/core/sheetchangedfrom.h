#pragma once

#include <QVector>

class QSqlQuery;
class SheetStoreSignals;

// Where a change begins in its project's order, so that a window reads its
// rows again from there only: the lowest key an item left or took. Nothing
// (0, 0) once it spans projects or the project was laid out anew.
class SheetChangedFrom
{
public:
    // Made as a change begins: a layout of an earlier change is forgotten.
    SheetChangedFrom();

    void note(qint64 project, qint64 order);
    // The items' projects and keys as they are now.
    bool noteItems(QSqlQuery &query, const QVector<qint64> &itemIds);
    // Tells the store's listeners, once the change is committed.
    void emitFrom(SheetStoreSignals *store);

private:
    qint64 m_project = 0;
    qint64 m_order = 0;
    bool m_mixed = false;
};
