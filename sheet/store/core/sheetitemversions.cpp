// What the store does to items only on a server: an item's version checked
// before a change, and an item written from memory found when its first
// commit went through unseen.

#include "sheet/store/core/sheetitemversions.h"

#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QSqlQuery>
#include <QVariant>

// The item a token names, committed by an earlier try whose answer was
// lost with the connection: the item is filled in as written then.
bool SheetItemVersions::writtenBefore(QSqlQuery &query, SheetItem *item,
                                      const Calculation &calculation, const QString &token)
{
    SheetSql::prepare(query, QStringLiteral("SELECT id, project_id, section_id, ord, remark"
                                            " FROM item WHERE token = ?"));
    query.addBindValue(token);
    if (!query.exec() || !query.next())
        return false;
    item->id = query.value(0).toLongLong();
    item->projectId = query.value(1).toLongLong();
    item->sectionId = query.value(2).toLongLong();
    item->order = query.value(3).toLongLong();
    item->remark = query.value(4).toString();
    item->kindId = calculation.kindId;
    item->kindTitle = calculation.kindTitle;
    item->inputSymbols = calculation.inputSymbols;
    item->inputTexts = calculation.inputTexts;
    item->results.clear();
    SheetSql::prepare(query,
                      QStringLiteral("SELECT id FROM result WHERE item_id = ? ORDER BY position"));
    query.addBindValue(item->id);
    if (!query.exec())
        return false;
    for (const ResultLine &line : calculation.results) {
        if (!query.next())
            break;
        SheetResult result = SheetResult::kept(line, item->results.size(), item->remark);
        result.id = query.value(0).toLongLong();
        item->results << result;
    }
    query.finish();
    return true;
}

// On a server, within a change to an item: the item must be as the editor
// was opened on it (expected.version), or else as this copy last read it.
// Someone else's change since is never overwritten: the change fails,
// *conflict is set, and the window reads the item anew. An item this copy
// never read (the command line) is taken as it is, and so is one whose
// content the change checks itself (an undo): only its version moves on, so
// that an editor opened before it is refused in turn.
bool SheetItemVersions::claimVersion(QSqlQuery &query, qint64 itemId,
                                     const SheetExpectation &expected, bool *conflict)
{
    if (!m_context.backend->keepsVersions())
        return true;
    const auto seen = m_context.seenVersions.constFind(itemId);
    const bool byContent = expected.version == 0 && expected.checksContent();
    const bool known =
        !byContent && (expected.version != 0 || seen != m_context.seenVersions.cend());
    const qint64 base = expected.version != 0 ? expected.version : known ? *seen : 0;
    SheetSql::prepare(query, QStringLiteral("UPDATE item SET version = version + 1 WHERE id = ?%1"
                                            " RETURNING version")
                                 .arg(known ? QStringLiteral(" AND version = ?") : QString()));
    query.addBindValue(itemId);
    if (known)
        query.addBindValue(base);
    if (!query.exec())
        return false;
    if (query.next()) {
        const qint64 version = query.value(0).toLongLong();
        query.finish();
        // Taken as seen once the change is committed (keepClaimed()).
        m_claimed = {itemId, version};
        return true;
    }
    if (!known)
        return true; // gone: the change itself says so
    *conflict = true;
    m_context.error = QStringLiteral("这一项刚被别人改过，计算书中显示的已是现在的内容；"
                                     "你的修改没有写入，请看过后再改");
    return false;
}

void SheetItemVersions::keepClaimed(bool committed)
{
    if (committed && m_claimed.first != 0)
        m_context.seenVersions.insert(m_claimed.first, m_claimed.second);
    m_claimed = {0, 0};
}
