#pragma once

#include "sheet/store/core/sheetstorecontext.h"

class QSqlQuery;

// 部位 (sections): a project's ordered list of them, this running copy's
// current one, and where an item stands among the project's items.
//
// A project's items are read in the order of their key ord; the items of a
// 部位 hold a run of keys, the runs in the order of the 部位. Keys are made
// OrderStep apart, so an item is put between two others by the key halfway;
// only when no key is left between them is the project laid out again.
class SheetStoreSections
{
public:
    static constexpr qint64 OrderStep = 1024;
    // Keys laid aside while a project is laid out stand below -AsideKey,
    // apart from an item's own key and from the -id of one being moved.
    static constexpr qint64 AsideKey = qint64(1) << 62;

    explicit SheetStoreSections(SheetStoreContext &context) : m_context(context) {}

    QVector<SheetSection> sections(qint64 projectId) const;
    // This copy's current 部位: the one chosen in the current project while it
    // is there, else the project's last. 0 when the store is not open.
    qint64 currentSection() const;
    QString currentSectionName() const;
    bool setCurrentSection(qint64 id);
    // After the 部位 named, or last (afterId 0); 0 when the name is empty or
    // taken in the project (lastError says).
    qint64 createSection(qint64 projectId, const QString &name, qint64 afterId = 0);
    bool renameSection(qint64 id, const QString &name);
    // Puts the 部位 at index in its project's list, its items with it.
    bool moveSection(qint64 id, int index);
    // Hides the 部位 and its items' rows under a new batch that restore() takes
    // back. A project keeps at least one 部位: a new empty one takes the last's
    // place.
    qint64 removeSection(qint64 id);

    // Within a transaction:
    // the 部位 wanted when it is live, else the project's last, else a new one.
    static qint64 liveSection(QSqlQuery &query, qint64 projectId, qint64 wanted);
    static qint64 projectOf(QSqlQuery &query, qint64 sectionId);
    // The key for an item put at the end of a 部位, or before an item of it
    // (beforeItemId); 0 on failure.
    static qint64 slot(QSqlQuery &query, qint64 sectionId, qint64 beforeItemId = 0);
    // Keys for count items put there together, in order; empty on failure.
    static QVector<qint64> keysFor(QSqlQuery &query, qint64 sectionId, qint64 beforeItemId,
                                   int count);
    // Gives every item of the project a key OrderStep apart, in the order of
    // its 部位 and then of its key.
    static bool layOut(QSqlQuery &query, qint64 projectId);
    // Whether a project was laid out anew since the last call: every item's
    // key changed, not only those placed.
    static bool takeLaidOut();
    static bool restoreSections(QSqlQuery &query, qint64 batch, int *restored);

    static QString defaultName();

private:
    bool nameUsable(qint64 projectId, const QString &name, qint64 self);
    static bool renumber(QSqlQuery &query, const QVector<qint64> &ids);
    // The keys on either side of the place (upper 0: none after it).
    static bool room(QSqlQuery &query, qint64 project, qint64 sectionId, qint64 beforeItemId,
                     qint64 *lower, qint64 *upper);

    SheetStoreContext &m_context;
};
