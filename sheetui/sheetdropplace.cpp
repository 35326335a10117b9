/*
 * Works out where dropped items go in the 明细, and carries the dragged item ids inside the drag.
 * at() first finds the target 部位: from the line dropped onto, else from the nearest non-小计 line
 * above, else from the first 部位 below. It then walks that 部位 for the first item to put the items
 * before. payload() and items() write the ids as space-separated text after a mark for process and
 * table.
 */
#include "sheetdropplace.h"

#include <QCoreApplication>

namespace {

QByteArray mark(const void *table)
{
    // The process id and the table's address together tell this table apart from any other table
    // or process.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(table));
}

} // namespace

std::optional<SheetDropPlace> SheetDropPlace::at(const QVector<SheetRow> &rows, int row, bool onto,
                                                 const QVector<qint64> &moved)
{
    row = qBound(0, row, rows.size());
    SheetDropPlace place;
    qint64 aboveItem = 0;
    int start = row;
    // Dropped onto a 部位 line, the items go to that 部位, and the search starts from the row after
    // the line.
    if (onto && row < rows.size() && rows.at(row).isSectionLine()) {
        place.sectionId = rows.at(row).sectionId;
        start = row + 1;
    } else {
        // The 部位 of the nearest line above, a 小计 passed over.
        for (int k = row - 1; k >= 0 && place.sectionId == 0; --k) {
            const SheetRow &line = rows.at(k);
            if (!line.subtotal)
                place.sectionId = line.sectionId;
            if (!line.isHeader())
                aboveItem = line.itemId;
        }
        // Above everything: the first 部位, at its start.
        for (int k = row; k < rows.size() && place.sectionId == 0; ++k) {
            if (rows.at(k).subtotal)
                continue;
            place.sectionId = rows.at(k).sectionId;
            start = rows.at(k).isSectionLine() ? k + 1 : k;
        }
    }
    if (place.sectionId == 0)
        return std::nullopt;
    for (int k = start; k < rows.size(); ++k) {
        const SheetRow &line = rows.at(k);
        // Reaching the next 部位 leaves beforeItemId 0, which means the end of the 部位.
        if (line.isSectionLine() || line.sectionId != place.sectionId)
            break;
        // Neither the item above nor an item being moved can be the one the items are put before.
        if (line.subtotal || line.itemId == aboveItem || moved.contains(line.itemId))
            continue;
        place.beforeItemId = line.itemId;
        break;
    }
    return place;
}

QByteArray SheetDropPlace::payload(const void *table, const QVector<qint64> &itemIds)
{
    QByteArray bytes = mark(table);
    for (qint64 id : itemIds)
        bytes += ' ' + QByteArray::number(id);
    return bytes;
}

QVector<qint64> SheetDropPlace::items(const void *table, const QByteArray &payload)
{
    const QList<QByteArray> words = payload.split(' ');
    QVector<qint64> ids;
    // A drag from another table or process yields no ids.
    if (words.value(0) != mark(table))
        return ids;
    for (int i = 1; i < words.size(); ++i)
        ids << words.at(i).toLongLong();
    return ids;
}
