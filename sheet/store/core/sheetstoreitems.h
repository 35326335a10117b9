#pragma once

#include "sheet/store/core/sheetitemversions.h"
#include "sheet/store/core/sheetstorecontext.h"

class QSqlQuery;
class SheetChangedFrom;

// Changing kept items: an item's 备注, its calculation done again, its place
// (moved within or between 部位, and put back), copies of it. Each change is
// one transaction; the window's undo calls these with what it kept.
class SheetStoreItems
{
public:
    explicit SheetStoreItems(SheetStoreContext &context) : m_context(context) {}

    // expected: what the change must find (SheetExpectation); by default the
    // item as this copy last read it.
    bool setItemRemark(qint64 itemId, const QString &remark, const SheetExpectation &expected = {});
    QString itemRemark(qint64 itemId) const;
    // The item as kept, with its rows shown; an empty item (id 0) when it is
    // not there.
    // Rows::All: the deleted ones too, each in its place (an undone edit puts
    // every row back where it was).
    enum class Rows
    {
        Shown,
        All
    };
    SheetItem item(qint64 itemId, Rows rows = Rows::Shown) const;
    // Puts the calculation in the item's place: same 序号, 部位 and 备注; its
    // rows keep their keys, and a row deleted stays deleted.
    bool replaceItem(qint64 itemId, const Calculation &calculation,
                     const SheetExpectation &expected = {});
    QVector<SheetPlace> places(const QVector<qint64> &itemIds) const;
    // Moves the items, in the order given, to the end of a 部位 or before one
    // of its items.
    bool moveItems(const QVector<qint64> &itemIds, qint64 sectionId, qint64 beforeItemId = 0,
                   const SheetExpectation &expected = {});
    bool restorePlaces(const QVector<SheetPlace> &places, const SheetExpectation &expected = {});
    // Copies of the items' shown rows at the end of a 部位 (of any project);
    // the new items' ids in the same order, empty on failure.
    QVector<qint64> copyItems(const QVector<qint64> &itemIds, qint64 sectionId);
    // Keeps a calculation at the end of a 部位 now (a typed line, a copy):
    // the new item's id, 0 on failure.
    qint64 addItem(const Calculation &calculation, qint64 sectionId, const QString &remark);
    // Every shown row of the items.
    QVector<qint64> resultIds(const QVector<qint64> &itemIds) const;

    // Within a transaction: writes an item and its rows at key order of the
    // 部位; fills item's ids. A token (server only) makes a second try of the
    // same item find the first.
    static bool insertItem(QSqlQuery &query, SheetItem *item, const Calculation &calculation,
                           const QString &token = QString());
    // The same for many items in a file, the key of each given (item->order)
    // and the statements prepared once: itemQuery and resultQuery start
    // unprepared and are kept for the next.
    static bool insertPlaced(QSqlQuery &itemQuery, QSqlQuery &resultQuery, SheetItem *item,
                             const Calculation &calculation);

private:
    bool stillShown(QSqlQuery &query, qint64 itemId);
    bool mayChange(QSqlQuery &query, qint64 itemId, const SheetExpectation &expected,
                   bool *conflict);
    bool holdsForAll(QSqlQuery &query, const QVector<qint64> &itemIds,
                     const SheetExpectation &expected);
    bool placeItems(QSqlQuery &query, const QVector<qint64> &itemIds, qint64 sectionId,
                    qint64 beforeItemId, SheetChangedFrom *from);

    SheetStoreContext &m_context;
    SheetItemVersions m_server{m_context};
};
