// Carrying a damaged file over into a fresh one, safe against a kill at any
// moment: the fresh file is built whole under a name of its own, then a
// marker is written, the damaged file moved aside and the fresh one put in
// its place. A start that finds the marker completes the exchange; one that
// finds none finds the damaged file where it was and carries it over again.

#include "sheet/store//sqlite/sheetstorecarryover.h"
#include "sheet/store/core/sheetstorepaths.h"

#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/core/sheetstorewriter.h"
#include "sheet/store/sqlite/sheetlock.h"
#include "sheet/store/sqlite/sheetstoreconnection.h"
#include "sheet/store/sqlite/sheetstorerecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::function<void(const QString &)> &stepHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

void step(const char *name)
{
    if (stepHook())
        stepHook()(QLatin1String(name));
}

// A rename is kept once the folder's entry is on disk.
void syncFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path)
#endif
}

// Moves a store's file and companions to another name; the file last, so
// that no companion is ever left beside a file it does not belong to.
bool moveStoreFiles(const QString &from, const QString &to)
{
    const QStringList &companions = SheetSql::companions();
    for (auto ending = companions.crbegin(); ending != companions.crend(); ++ending) {
        if (QFileInfo::exists(from + *ending) && !QFile::rename(from + *ending, to + *ending))
            return false;
    }
    return true;
}

} // namespace

void SheetStoreCarryOver::setStepForTesting(std::function<void(const QString &)> hook)
{
    stepHook() = std::move(hook);
}

// Only ever an unfinished fresh file of an earlier run: under the lock no
// other copy is building one.
void SheetStoreCarryOver::removeLeftovers(const QString &path)
{
    for (const QString &ending : SheetSql::companions())
        QFile::remove(SheetStorePaths::carryOverPath(path) + ending);
}

// Under the lock, before the file is looked at.
void SheetStoreCarryOver::finishInterrupted()
{
    const QString marker = SheetStorePaths::carryOverMarkerPath(m_context.path);
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly)) {
        removeLeftovers(m_context.path);
        return;
    }
    const QString aside = QFileInfo(m_context.path)
                              .absoluteDir()
                              .filePath(QString::fromUtf8(file.readAll()).trimmed());
    file.close();
    const QString fresh = SheetStorePaths::carryOverPath(m_context.path);
    if (QFileInfo::exists(fresh)) {
        // Killed before the fresh file took its place: the damaged file may
        // be at either name, never at both.
        if (QFileInfo::exists(m_context.path) && QFileInfo::exists(aside)) {
            m_context.error = QStringLiteral("an interrupted carry-over left %1 and %2")
                                  .arg(m_context.path, aside);
            return;
        }
        if (!moveStoreFiles(m_context.path, aside) || !QFile::rename(fresh, m_context.path)) {
            m_context.error =
                QStringLiteral("cannot complete the carry-over into %1").arg(m_context.path);
            return;
        }
        syncFolder(m_context.path);
    }
    QFile::remove(marker);
    m_context.movedAside = aside;
    m_context.report(SheetStoreNotice::MovedAside, aside);
}

// The damaged file stays where it is while its readable rows are copied into
// a fresh file; in the background, calculations wait in memory meanwhile.
void SheetStoreCarryOver::start(std::unique_ptr<SheetLock> lock)
{
    m_lock = std::move(lock);
    removeLeftovers(m_context.path);
    const QString damaged = m_context.path;
    const QString fresh = SheetStorePaths::carryOverPath(m_context.path);
    if (!m_context.background) {
        finish(buildFresh(m_build, damaged, fresh));
        return;
    }
    m_context.state = SheetStoreState::CarryingOver;
    auto built = std::make_shared<Built>();
    m_thread = QThread::create(
        [build = m_build, built, damaged, fresh] { *built = buildFresh(build, damaged, fresh); });
    QObject::connect(m_thread, &QThread::finished, m_context.events, [this, built] {
        m_thread->deleteLater();
        m_thread = nullptr;
        finish(*built);
    });
    Q_EMIT m_context.events->carryOverStarted();
    m_thread->start();
}

SheetStoreCarryOver::Built SheetStoreCarryOver::salvageInto(SheetStoreContext &fresh,
                                                            const QString &damagedPath)
{
    Built built;
    if (fresh.state != SheetStoreState::OnDisk) {
        built.error = fresh.error;
        return built;
    }
    SheetStoreRecovery(fresh).salvage(damagedPath);
    built.items = fresh.salvage.items;
    built.rows = fresh.salvage.rows;
    built.deletionsUnread = fresh.salvage.deletionsUnread;
    // One file, whole, before it takes the store's place: no log beside it
    // that could be mistaken for the damaged file's.
    QSqlQuery query(QSqlDatabase::database(fresh.connection, false));
    built.built =
        query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && query.next() &&
        query.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
    if (!built.built)
        built.error = query.lastError().text();
    return built;
}

// Runs on any thread: touches nothing of the store that called it.
SheetStoreCarryOver::Built SheetStoreCarryOver::buildFresh(Build build, const QString &damagedPath,
                                                           const QString &freshPath)
{
    const Built built = build(damagedPath, freshPath);
    for (const QString &ending : SheetSql::companions()) {
        if (!ending.isEmpty())
            QFile::remove(freshPath + ending);
    }
    return built;
}

void SheetStoreCarryOver::finish(const Built &built)
{
    const std::unique_ptr<SheetLock> lock = std::move(m_lock);
    const QString fresh = SheetStorePaths::carryOverPath(m_context.path);
    const QString aside = SheetStoreConnection(m_context).asideName(m_context.path);
    const QString marker = SheetStorePaths::carryOverMarkerPath(m_context.path);
    auto giveUp = [&](const QString &why) {
        removeLeftovers(m_context.path);
        m_context.error = why;
        m_context.state = SheetStoreState::Closed;
        SheetStoreConnection(m_context).openMemory(SheetStoreNotice::Unavailable);
        Q_EMIT m_context.events->carryOverFinished();
    };
    if (!built.built)
        return giveUp(
            QStringLiteral("the damaged file could not be carried over: %1").arg(built.error));
    step("built");
    // Another copy may have opened the damaged file meanwhile, without the lock.
    if (SheetLock::isOpenElsewhere(m_context.path))
        return giveUp(QStringLiteral("the damaged file is open in another running copy"));
    QSaveFile note(marker);
    const bool marked = note.open(QIODevice::WriteOnly) &&
                        note.write(QFileInfo(aside).fileName().toUtf8()) > 0 && note.commit();
    if (!marked)
        return giveUp(QStringLiteral("cannot write %1: %2").arg(marker, note.errorString()));
    syncFolder(marker);
    step("marked");
    const bool moved = moveStoreFiles(m_context.path, aside);
    step("moved aside");
    if (!moved || !QFile::rename(fresh, m_context.path)) {
        // The marker stays: the next start completes what is left.
        m_context.error =
            QStringLiteral("cannot put the carried-over file in place of %1").arg(m_context.path);
        m_context.state = SheetStoreState::Closed;
        SheetStoreConnection(m_context).openMemory(SheetStoreNotice::Unavailable);
        Q_EMIT m_context.events->carryOverFinished();
        return;
    }
    syncFolder(m_context.path);
    step("in place");
    QFile::remove(marker);
    m_context.movedAside = aside;
    m_context.salvage.items = built.items;
    m_context.salvage.rows = built.rows;
    m_context.salvage.deletionsUnread = built.deletionsUnread;
    m_context.state = SheetStoreState::Closed;
    const Outcome outcome = SheetStoreConnection(m_context).openConnection(m_context.path, false);
    m_context.report(SheetStoreNotice::MovedAside, aside);
    SheetStoreConnection(m_context).settle(outcome, SheetStoreState::OnDisk);
    Q_EMIT m_context.events->carryOverFinished();
    if (m_context.state == SheetStoreState::OnDisk) {
        Q_EMIT m_context.events->projectsChanged();
        Q_EMIT m_context.events->currentProjectChanged();
        Q_EMIT m_context.events->itemsChanged();
        m_context.writer->retryPending();
    }
}

void SheetStoreCarryOver::waitForBuild()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}
