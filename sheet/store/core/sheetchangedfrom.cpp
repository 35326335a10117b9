/*
 * Keeps, for one change, the project and the lowest order key it touched, then emits itemsChanged
 * with them after commit. Both the constructor and emitFrom take the layout flag, so a layout left
 * over from an earlier change never widens this one.
 */
#include "sheet/store/core/sheetchangedfrom.h"

#include "sheet/store/core/sheetstoresections.h"
#include "sheet/store/core/sheetstoresignals.h"

#include <QSqlQuery>
#include <QVariant>

SheetChangedFrom::SheetChangedFrom()
{
    SheetStoreSections::takeLaidOut();
}

void SheetChangedFrom::note(qint64 project, qint64 order)
{
    // Once a second project is seen the change counts as mixed for good. For example, note(5, 40)
    // then note(5, 12) keeps project 5 and order 12; a later note(7, 3) makes it mixed.
    if (m_project == 0 && !m_mixed)
        m_project = project;
    else if (project != m_project)
        m_mixed = true;
    if (m_order == 0 || order < m_order)
        m_order = order;
}

bool SheetChangedFrom::noteItems(QSqlQuery &query, const QVector<qint64> &itemIds)
{
    query.prepare(QStringLiteral("SELECT project_id, ord FROM item WHERE id = ?"));
    for (qint64 id : itemIds) {
        query.addBindValue(id);
        if (!query.exec())
            return false;
        if (query.next())
            note(query.value(0).toLongLong(), query.value(1).toLongLong());
        query.finish();
    }
    return true;
}

void SheetChangedFrom::emitFrom(SheetStoreSignals *store)
{
    const bool laidOut = SheetStoreSections::takeLaidOut();
    // A mixed change, a new layout or no order key means the window reads everything again, as (0,
    // 0).
    const bool whole = laidOut || m_mixed || m_order <= 0;
    Q_EMIT store->itemsChanged(whole ? 0 : m_project, whole ? 0 : m_order);
}
