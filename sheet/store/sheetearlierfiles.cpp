/*
 * Carries the 计算书 files of earlier programs into the shared store, one file at a time. Each file
 * found is skipped when its stamp or content fingerprint matches what was carried last; otherwise
 * it is opened (and repaired or upgraded first when needed), copied aside on its first carrying,
 * read as one snapshot and written through SheetStoreJoin. The report collects each source that
 * carried something, each project fed by two or more sources, the project to make current, and
 * every problem. step() lets a test see each stage as it passes.
 */
#include "sheet/store/sheetearlierfiles.h"

#include "sheet/store/core/sheetstorecontext.h"
#include "sheet/store/core/sheetstorejoin.h"
#include "sheet/store/core/sheetstorepaths.h"
#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/sheetstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>

#include <algorithm>
#include <memory>

namespace {

// A function-local static, so the hook exists on first use; while it is empty, step() does
// nothing.
std::function<void(const QString &)> &stepHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

void step(const char *name, const QString &program)
{
    if (stepHook())
        stepHook()(QLatin1String(name) + QLatin1Char(' ') + program);
}

// Per target project of the shared store: before stays -1 until the project is first seen, which
// also fixes its place in joiningOrder.
struct Joining
{
    QString name;
    int before = -1;
    QStringList counts;
    int sources = 0;
};

} // namespace

void SheetEarlierFiles::setStepForTesting(std::function<void(const QString &)> hook)
{
    stepHook() = std::move(hook);
}

SheetCarryInReport SheetEarlierFiles::carryIn(SheetStore &shared)
{
    SheetCarryInReport report;
    // Only a store open on disk for writing takes files in; any other state gives an empty report.
    if (shared.state() != SheetStore::State::OnDisk)
        return report;
    const QString own = QCoreApplication::applicationName();
    QHash<qint64, Joining> joining;
    QVector<qint64> joiningOrder;
    qint64 current = 0;
    for (const SheetStorePaths::EarlierFile &earlier : SheetStorePaths::earlierFiles()) {
        // A missing file, and the shared file itself (compared by absolute path), are passed over.
        if (!QFileInfo::exists(earlier.path) || QFileInfo(earlier.path).absoluteFilePath() ==
                                                    QFileInfo(shared.path()).absoluteFilePath())
            continue;
        SheetStoreJoin join(*shared.m_context);
        const QByteArray stamp = stampOf(earlier.path);
        const SheetCarriedState carried = join.carried(earlier.program);
        // An empty stamp never matches, so a file changed within the last three seconds is always
        // opened and looked into.
        if (!carried.isEmpty() && !stamp.isEmpty() && carried.stamp == stamp)
            continue;
        auto file = std::make_unique<SheetStore>(earlier.path);
        QString why;
        if (!file->openForReading(&why, SheetStore::ReadCheck::Light) || file->isPartial() ||
            file->m_context->schemaVersion < SheetStore::SchemaVersion) {
            // Damaged or older: opened as its own program would, which
            // moves a damaged file aside or upgrades an older one, each
            // first kept as it was.
            file = std::make_unique<SheetStore>(earlier.path);
            file->setCarryOverInBackground(false);
            file->open();
            if (!file->movedAsidePath().isEmpty())
                report.problems << QStringLiteral("%1 的计算书 %2 已损坏，已另存为 %3，"
                                                  "从中读出 %4 项。")
                                       .arg(earlier.program, earlier.path, file->movedAsidePath())
                                       .arg(file->salvagedCount());
            if (file->state() != SheetStore::State::OnDisk &&
                file->state() != SheetStore::State::ReadOnlyFolder) {
                report.problems << QStringLiteral("%1 的计算书 %2 无法读取（%3），下次启动时再试。")
                                       .arg(earlier.program, earlier.path, file->lastError());
                continue;
            }
        }
        // Same content as carried before: nothing new. The changed stamp is kept so that the next
        // start skips this file without opening it.
        if (!carried.isEmpty() &&
            SheetStoreJoin::fingerprint(*file->m_context) == carried.fingerprint) {
            if (!stamp.isEmpty() && stamp != carried.stamp)
                join.keepStamp(earlier.program, stamp);
            continue;
        }
        // Only on a file's first carrying is a backup copy made; if it cannot be made, nothing of
        // the file is carried.
        if (carried.isEmpty() &&
            SheetStoreJoin::keepCopy(*file->m_context,
                                     SheetStorePaths::sharingBackupPath(earlier.path))
                .isEmpty()) {
            report.problems << QStringLiteral("%1 的计算书 %2 无法另存副本（%3），没有记入。")
                                   .arg(earlier.program, earlier.path, file->lastError());
            continue;
        }
        step("copied", earlier.program);
        SheetEarlierFile read;
        read.program = earlier.program;
        read.stamp = stamp;
        if (!SheetEarlierFiles::read(*file, earlier.program, &read)) {
            report.problems << QStringLiteral("%1 的计算书 %2 没有读完（%3），下次启动时再试。")
                                   .arg(earlier.program, earlier.path, file->lastReadFailure());
            continue;
        }
        step("read", earlier.program);
        SheetCarryInReport::Source source;
        QHash<qint64, SheetStoreJoin::Target> targets;
        qint64 theirCurrent = 0;
        if (!join.write(read, &source, &targets, &theirCurrent)) {
            report.problems << QStringLiteral("%1 的计算书没有记入（%2），下次启动时再试。")
                                   .arg(earlier.program, shared.lastError());
            continue;
        }
        step("carried", earlier.program);
        // A file that added no item and no project is left out of the report.
        if (source.items == 0 && source.projects == 0)
            continue;
        report.sources << source;
        // The first source's current project wins, except that the running program's own file
        // overrides it. Example: another program's file gives 5, then the own file gives 9, so
        // current becomes 9. In the other order, 9 comes first and then 5, and current stays 9. A
        // source marked later never sets it.
        if (theirCurrent != 0 && (current == 0 || earlier.program == own) && !source.later)
            current = theirCurrent;
        for (auto at = targets.cbegin(); at != targets.cend(); ++at) {
            Joining &joined = joining[at.key()];
            if (joined.before < 0) {
                joiningOrder << at.key();
                joined.name = at->name;
                joined.before = at->before;
            }
            joined.counts << QStringLiteral("%1 %2 项").arg(earlier.program).arg(at->carried);
            ++joined.sources;
        }
    }
    for (const qint64 id : qAsConst(joiningOrder)) {
        const Joining &joined = joining.value(id);
        // A project is reported only when at least two sources fed it, counting items already
        // there as one. Example: before 0 with one source gives 1, so it is skipped; before 12
        // with one source gives 2, so it is listed with "原有 12 项" first.
        if (joined.sources + (joined.before > 0 ? 1 : 0) < 2)
            continue;
        QStringList counts = joined.counts;
        if (joined.before > 0)
            counts.prepend(QStringLiteral("原有 %1 项").arg(joined.before));
        report.joined << SheetCarryInReport::Joined{joined.name, counts};
    }
    report.currentProject = current;
    return report;
}

// One snapshot: every read in one transaction of the earlier file, so that a
// copy still writing there is seen wholly before or wholly after.
bool SheetEarlierFiles::read(SheetStore &earlier, const QString &program, SheetEarlierFile *file)
{
    SheetStoreContext &context = *earlier.m_context;
    QSqlDatabase db = QSqlDatabase::database(context.connection, false);
    const int failuresBefore = earlier.readFailureCount();
    // The transaction only gives one consistent snapshot; nothing is written, so it always ends in
    // a rollback.
    const bool began = db.transaction();
    bool read = began && SheetStoreJoin::readInventory(context, file);
    QHash<qint64, QVector<SheetItem>> byProject;
    if (read) {
        file->program = program;
        file->currentProject = earlier.currentProject();
        // Items are grouped by project here so that each project's order list below is built from
        // its own items only.
        for (const SheetItem &item : earlier.items()) {
            file->items.insert(item.id, item);
            byProject[item.projectId] << item;
        }
        for (const SheetProject &project : earlier.projects(false)) {
            SheetEarlierFile::Project kept;
            kept.id = project.id;
            kept.name = project.name;
            kept.sections = earlier.sections(project.id);
            QVector<SheetItem> &items = byProject[project.id];
            // stable_sort keeps the read order of items sharing one order key, so equal keys come
            // out the same way each time.
            std::stable_sort(
                items.begin(), items.end(),
                [](const SheetItem &a, const SheetItem &b) { return a.order < b.order; });
            for (const SheetItem &item : qAsConst(items))
                kept.order << item.id;
            kept.signature =
                earlier.meta(SheetSql::signatureKey(project.id), SheetStore::Sharing::Shared);
            file->projects << kept;
        }
    }
    if (began)
        db.rollback();
    // The read counts as done only if no read failure was noted while it ran, even when every call
    // returned.
    return read && earlier.readFailureCount() == failuresBefore;
}

// A file's times tick coarsely (a few milliseconds, seconds on some disks):
// one changed a moment ago may change again within the same tick, so its
// stamp says nothing and the file is looked into.
QByteArray SheetEarlierFiles::stampOf(const QString &path)
{
    // Times later than three seconds ago are not settled: any such time, on the file or on its
    // -wal, gives an empty stamp.
    const qint64 settled = QDateTime::currentMSecsSinceEpoch() - 3000;
    QStringList parts;
    for (const QString &name : QStringList{path, path + QStringLiteral("-wal")}) {
        const QFileInfo info(name);
        const qint64 modified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
        if (modified > settled)
            return QByteArray();
        // The stamp is size then time for the file and then for its -wal. A missing -wal adds
        // "-1,0", e.g. "4096,T,-1,0" for a 4096-byte file last changed at T.
        parts << QString::number(info.exists() ? info.size() : -1) << QString::number(modified);
    }
    return parts.join(QLatin1Char(',')).toLatin1();
}
