#pragma once

#include "sheet/model/sheetitem.h"
#include "sheet/store/core/sheetstorecontext.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

// A project read whole from another store: its items in the order shown,
// its 部位 in order and its signature block (empty: none of its own).
struct SheetProjectCopy
{
    QString name;
    QVector<qint64> order;
    QHash<qint64, SheetItem> items;
    QVector<SheetSection> sections;
    QByteArray signature;
};

// Moving a project between stores (the SQLite file and a server, either
// way): read whole from the source first, then written into this store in
// one transaction, so that the copy is all there or not at all.
class SheetStoreTransfer
{
public:
    explicit SheetStoreTransfer(SheetStoreContext &context) : m_context(context) {}

    SheetCopyReport write(const SheetProjectCopy &copy);

private:
    SheetStoreContext &m_context;
};
