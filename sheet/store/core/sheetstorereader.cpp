// Reading the store: items and rows, whole or a slice at a time.

#include "sheet/store/core/sheetstorereader.h"

#include "sheet/model/sheetrowbuilder.h"
#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/core/sheetstoreprojects.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// Calls item() for each item with results shown, then result() for each of
// them, in order; projectId 0 reads every project.
SheetStoreReader::SheetStoreReader(SheetStoreContext &context) : m_context(context) {}

void SheetStoreReader::readShown(const ReadScope &scope, const ItemVisit &item,
                                 const ResultVisit &result) const
{
    if (!QSqlDatabase::contains(m_context.connection))
        return;
    // A version-1 file read as it is: all of it is the one project.
    if (scope.projectId > 1 && m_context.schemaVersion < 2)
        return;
    m_context.backend->readShown(scope, item, result);
}

QVector<SheetItem> SheetStoreReader::items() const
{
    QVector<SheetItem> items;
    ReadScope scope;
    scope.exactTimes = true;
    readShown(
        scope, [&items](const SheetItem &item) { items << item; },
        [&items](const SheetResult &result) { items.last().results << result; });
    return items;
}

QVector<SheetRow> SheetStoreReader::rows(qint64 projectId, qint64 afterOrder, int itemLimit,
                                         int firstItemNumber, RowDetail detail) const
{
    if (projectId <= 0)
        return {};
    SheetRowBuilder builder(firstItemNumber);
    ReadScope scope;
    scope.projectId = projectId;
    scope.afterOrder = afterOrder;
    scope.itemLimit = itemLimit;
    scope.detail = detail;
    readShown(
        scope, [&builder](const SheetItem &item) { builder.beginItem(item); },
        [&builder](const SheetResult &result) { builder.addResult(result); });
    return builder.takeRows();
}

bool SheetStoreReader::changedElsewhere()
{
    if (!QSqlDatabase::contains(m_context.connection))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    if (!query.exec(m_context.backend->changeCounterSql()) || !query.next()) {
        query.clear();
        m_context.dropIfLost();
        return false;
    }
    const qint64 version = query.value(0).toLongLong();
    const bool changed = m_context.dataVersion >= 0 && version != m_context.dataVersion;
    m_context.dataVersion = version;
    query.finish();
    // Another copy may have deleted this copy's project.
    if (changed && m_context.state != SheetStoreState::ReadOnly)
        m_context.projects->keepCurrentProjectLive();
    return changed;
}
