// Carrying a damaged file over into a fresh one, safe against a kill at any
// moment: the fresh file is built whole under a name of its own, then a
// marker is written, the damaged file moved aside and the fresh one put in
// its place. A start that finds the marker completes the exchange; one that
// finds none finds the damaged file where it was and carries it over again.

#include "sheetstore.h"

#include "sheetlock.h"
#include "sheetstoresql.h"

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

struct SheetStore::CarryOver
{
    bool built = false;
    QString error;
    int items = 0;
    int rows = 0;
    bool deletionsUnread = false;
};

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

void SheetStore::setCarryOverStepForTesting(std::function<void(const QString &)> hook)
{
    stepHook() = std::move(hook);
}

QString SheetStore::carryOverPath(const QString &path)
{
    return path + QStringLiteral(".carry-over");
}

QString SheetStore::carryOverMarkerPath(const QString &path)
{
    return path + QStringLiteral(".carry-over-marker");
}

// Only ever an unfinished fresh file of an earlier run: under the lock no
// other copy is building one.
void SheetStore::removeCarryOverLeftovers(const QString &path)
{
    for (const QString &ending : SheetSql::companions())
        QFile::remove(carryOverPath(path) + ending);
}

// Under the lock, before the file is looked at.
void SheetStore::finishInterruptedCarryOver()
{
    const QString marker = carryOverMarkerPath(m_path);
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly)) {
        removeCarryOverLeftovers(m_path);
        return;
    }
    const QString aside =
        QFileInfo(m_path).absoluteDir().filePath(QString::fromUtf8(file.readAll()).trimmed());
    file.close();
    const QString fresh = carryOverPath(m_path);
    if (QFileInfo::exists(fresh)) {
        // Killed before the fresh file took its place: the damaged file may
        // be at either name, never at both.
        if (QFileInfo::exists(m_path) && QFileInfo::exists(aside)) {
            m_error = QStringLiteral("an interrupted carry-over left %1 and %2").arg(m_path, aside);
            return;
        }
        if (!moveStoreFiles(m_path, aside) || !QFile::rename(fresh, m_path)) {
            m_error = QStringLiteral("cannot complete the carry-over into %1").arg(m_path);
            return;
        }
        syncFolder(m_path);
    }
    QFile::remove(marker);
    m_movedAside = aside;
    report(Notice::MovedAside, aside);
}

// The damaged file stays where it is while its readable rows are copied into
// a fresh file; in the background, calculations wait in memory meanwhile.
void SheetStore::carryOver(std::unique_ptr<SheetLock> lock)
{
    m_carryLock = std::move(lock);
    removeCarryOverLeftovers(m_path);
    const QString damaged = m_path;
    const QString fresh = carryOverPath(m_path);
    if (!m_background) {
        finishCarryOver(buildFresh(damaged, fresh));
        return;
    }
    m_state = State::CarryingOver;
    auto built = std::make_shared<CarryOver>();
    m_carryThread =
        QThread::create([built, damaged, fresh] { *built = buildFresh(damaged, fresh); });
    connect(m_carryThread, &QThread::finished, this, [this, built] {
        m_carryThread->deleteLater();
        m_carryThread = nullptr;
        finishCarryOver(*built);
    });
    Q_EMIT carryOverStarted();
    m_carryThread->start();
}

// Runs on any thread: touches nothing of the store that called it.
SheetStore::CarryOver SheetStore::buildFresh(const QString &damagedPath, const QString &freshPath)
{
    CarryOver built;
    {
        SheetStore fresh(freshPath);
        fresh.open();
        if (fresh.state() != State::OnDisk) {
            built.error = fresh.lastError();
            return built;
        }
        fresh.salvage(damagedPath);
        built.items = fresh.m_salvaged;
        built.rows = fresh.m_salvagedRows;
        built.deletionsUnread = fresh.m_deletionsUnread;
        // One file, whole, before it takes the store's place: no log beside
        // it that could be mistaken for the damaged file's.
        QSqlQuery query(QSqlDatabase::database(fresh.m_connection, false));
        built.built =
            query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && query.next() &&
            query.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
        if (!built.built)
            built.error = query.lastError().text();
    }
    for (const QString &ending : SheetSql::companions()) {
        if (!ending.isEmpty())
            QFile::remove(freshPath + ending);
    }
    return built;
}

void SheetStore::finishCarryOver(const CarryOver &built)
{
    const std::unique_ptr<SheetLock> lock = std::move(m_carryLock);
    const QString fresh = carryOverPath(m_path);
    const QString aside = asideName(m_path);
    const QString marker = carryOverMarkerPath(m_path);
    auto give_up = [&](const QString &why) {
        removeCarryOverLeftovers(m_path);
        m_error = why;
        m_state = State::Closed;
        openMemory(Notice::Unavailable);
        Q_EMIT carryOverFinished();
    };
    if (!built.built)
        return give_up(
            QStringLiteral("the damaged file could not be carried over: %1").arg(built.error));
    step("built");
    // Another copy may have opened the damaged file meanwhile, without the lock.
    if (SheetLock::isOpenElsewhere(m_path))
        return give_up(QStringLiteral("the damaged file is open in another running copy"));
    QSaveFile note(marker);
    const bool marked = note.open(QIODevice::WriteOnly) &&
                        note.write(QFileInfo(aside).fileName().toUtf8()) > 0 && note.commit();
    if (!marked)
        return give_up(QStringLiteral("cannot write %1: %2").arg(marker, note.errorString()));
    syncFolder(marker);
    step("marked");
    const bool moved = moveStoreFiles(m_path, aside);
    step("moved aside");
    if (!moved || !QFile::rename(fresh, m_path)) {
        // The marker stays: the next start completes what is left.
        m_error = QStringLiteral("cannot put the carried-over file in place of %1").arg(m_path);
        m_state = State::Closed;
        openMemory(Notice::Unavailable);
        Q_EMIT carryOverFinished();
        return;
    }
    syncFolder(m_path);
    step("in place");
    QFile::remove(marker);
    m_movedAside = aside;
    m_salvaged = built.items;
    m_salvagedRows = built.rows;
    m_deletionsUnread = built.deletionsUnread;
    m_state = State::Closed;
    const Outcome outcome = openConnection(m_path, false);
    report(Notice::MovedAside, aside);
    settle(outcome, State::OnDisk);
    Q_EMIT carryOverFinished();
    if (m_state == State::OnDisk) {
        Q_EMIT projectsChanged();
        Q_EMIT currentProjectChanged();
        Q_EMIT itemsChanged();
        retryPending();
    }
}
