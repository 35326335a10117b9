#pragma once

#include "sheet/model/sheetrow.h"

#include <QByteArray>
#include <QVector>

#include <optional>

// Where items dragged within the 明细 and dropped go: into a 部位, before an
// item of it (0: at its end).
struct SheetDropPlace
{
    qint64 sectionId = 0;
    qint64 beforeItemId = 0;

    // The lines as the table shows them; row is the line the items are put
    // before (rows.size() for after the last), onto whether they were dropped
    // onto that line rather than between two. An item's rows are never split:
    // a drop among them puts the items after it. Dropped onto a 部位's line
    // they go to its start; just above one, to the end of the 部位 above.
    static std::optional<SheetDropPlace> at(const QVector<SheetRow> &rows, int row, bool onto,
                                            const QVector<qint64> &moved);

    // The dragged items as a drag carries them, marked with the table they
    // left (its address in this process); items() gives none for a drag
    // from elsewhere.
    static QByteArray payload(const void *table, const QVector<qint64> &itemIds);
    static QVector<qint64> items(const void *table, const QByteArray &payload);
};
