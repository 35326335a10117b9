#pragma once

#include "sheet/store/core/sheetearlierfile.h"
#include "sheet/store/core/sheetstorecontext.h"

#include <QHash>

class QSqlQuery;

// Carrying an earlier program's own file into the file both programs share.
// Reading takes one snapshot of the earlier file; writing is one transaction
// that holds the items and the record of what was carried, so a kill leaves
// either nothing carried or all of it, and a second copy carrying the same
// file at the same time finds it carried and adds nothing.
//
// A project of the same name joins the one there: its 部位 of the same name
// take its items after their own, the others follow the last. An item is
// carried once; one the earlier file showed only later (written, or taken
// back, by a copy of the earlier version still running on it) comes in at
// the end of its 部位.
class SheetStoreJoin
{
public:
    // A project the carrying put items in, for the notice.
    struct Target
    {
        QString name;
        int carried = 0;
        int before = 0; // items it held before
    };

    explicit SheetStoreJoin(SheetStoreContext &context) : m_context(context) {}

    // Of an earlier file open in context: every item's id and time, the
    // settings and the fingerprint, read in the transaction the rest of the
    // snapshot is read in.
    static bool readInventory(SheetStoreContext &context, SheetEarlierFile *file);
    static QByteArray fingerprint(SheetStoreContext &context);
    // VACUUM INTO a fresh name beside the earlier file; the name kept.
    static QString keepCopy(SheetStoreContext &context, const QString &target);

    SheetCarriedState carried(const QString &program) const;
    // Keeps only what says the file is unchanged (its stamp), when nothing
    // new was found in it.
    bool keepStamp(const QString &program, const QByteArray &stamp);
    // False with error set when nothing was written. *targets: the projects
    // items went to, by id.
    bool write(const SheetEarlierFile &file, SheetCarryInReport::Source *source,
               QHash<qint64, Target> *targets, qint64 *currentProject);

private:
    bool writeIn(QSqlQuery &query, const SheetEarlierFile &file, SheetCarriedState &state,
                 SheetCarryInReport::Source *source, QHash<qint64, Target> *targets,
                 qint64 *currentProject);
    static qint64 liveProjectNamed(QSqlQuery &query, const QString &name);
    static qint64 liveSectionNamed(QSqlQuery &query, qint64 project, const QString &name);
    static bool isLive(QSqlQuery &query, const QString &table, qint64 id);
    static qint64 createSection(QSqlQuery &query, qint64 project, const QString &name);
    static int itemsOf(QSqlQuery &query, qint64 project);
    static qint64 lastKey(QSqlQuery &query, qint64 project); // -1 on failure
    static qint64 lastSection(QSqlQuery &query, qint64 project);

    SheetStoreContext &m_context;
};
