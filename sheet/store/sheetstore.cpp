/*
 * Assembles the store around one SheetStoreContext that holds the path, connection, state, errors
 * and backend. Each part (opening, carry-over, reader, writer, projects, sections, items,
 * transfer) is built on that context, and most public methods forward to exactly one part. The
 * context also receives raw pointers to several parts and a file backend, which the server
 * constructor replaces. Settings and signatures go through meta() and setMeta(), which choose
 * between the database's meta table and this computer's settings for a server viewer. A store made
 * with an empty path carries in the earlier files when it is first opened on disk.
 */
#include "sheet/store/sheetstore.h"

#include "sheet/model/sheetsummary.h"
#include "sheet/model/sheettext.h"
#include "sheet/store/core/sheetstorecontext.h"
#include "sheet/store/core/sheetstoreitems.h"
#include "sheet/store/core/sheetstorepaths.h"
#include "sheet/store/core/sheetstoreprojects.h"
#include "sheet/store/core/sheetstorereader.h"
#include "sheet/store/core/sheetstoresections.h"
#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/core/sheetstoretransfer.h"
#include "sheet/store/core/sheetstorewriter.h"
#include "sheet/store/server/sheetlocalsettings.h"
#include "sheet/store/server/sheetpasswords.h"
#include "sheet/store/server/sheetserverbackend.h"
#include "sheet/store/sheetearlierfiles.h"
#include "sheet/store/sqlite/sheetfilebackend.h"
#include "sheet/store/sqlite/sheetstorecarryover.h"
#include "sheet/store/sqlite/sheetstoreopening.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The names an older version kept for every project.
const char PreparerKey[] = "preparer";
const char CheckerKey[] = "checker";
const char AutoRecordKey[] = "auto-record";

} // namespace

// Members are built in order, so every part receives an already constructed context. The opening
// part also needs the carry-over, which is built before it.
SheetStore::SheetStore(const QString &path, QObject *parent)
    : SheetStoreSignals(parent), m_context(std::make_unique<SheetStoreContext>(this, path)),
      m_carryOver(std::make_unique<SheetStoreCarryOver>(
          *m_context,
          // A carry-over's fresh file is made by a store as any new file is.
          +[](const QString &damagedPath, const QString &freshPath) {
              // A whole temporary store opens the fresh file, so it gets the same schema as any
              // new file. The salvage then writes through its context. The store is destroyed when
              // the lambda returns, and its destructor waits and closes its connection.
              SheetStore fresh(freshPath);
              fresh.open();
              return SheetStoreCarryOver::salvageInto(*fresh.m_context, damagedPath);
          })),
      m_opening(std::make_unique<SheetStoreOpening>(*m_context, *m_carryOver)),
      m_reader(std::make_unique<SheetStoreReader>(*m_context)),
      m_writer(std::make_unique<SheetStoreWriter>(*m_context)),
      m_projects(std::make_unique<SheetStoreProjects>(*m_context)),
      m_sections(std::make_unique<SheetStoreSections>(*m_context)),
      m_items(std::make_unique<SheetStoreItems>(*m_context)),
      m_transfer(std::make_unique<SheetStoreTransfer>(*m_context))
{
    // The context keeps non-owning pointers; the unique_ptr members of this store own these parts.
    m_context->reader = m_reader.get();
    m_context->writer = m_writer.get();
    m_context->projects = m_projects.get();
    m_context->items = m_items.get();
    // The backend is made last because it needs both the context and the opening part.
    m_context->backend = std::make_unique<SheetFileBackend>(*m_context, *m_opening);
    // Only the shared file takes in what the programs' own files held.
    if (path.isEmpty())
        m_context->firstOpenedOnDisk = [this] {
            // This store itself is the shared target of the carry-in. A current project named in
            // the report becomes current before the live-project check runs. The notice goes out
            // only when something was actually carried in.
            m_carriedIn = SheetEarlierFiles::carryIn(*this);
            if (m_carriedIn.currentProject != 0)
                setCurrentProject(m_carriedIn.currentProject);
            m_projects->keepCurrentProjectLive();
            if (!m_carriedIn.isEmpty())
                m_context->report(SheetStoreNotice::CarriedIn, m_context->path);
        };
    // Registering these types lets them travel in queued signals and QVariant. The third call also
    // registers the spelling SheetStore::Notice, so signals declared with that name resolve.
    qRegisterMetaType<SheetItem>();
    qRegisterMetaType<SheetStoreNotice>();
    qRegisterMetaType<SheetStoreNotice>("SheetStore::Notice");
}

SheetStore::SheetStore(const SheetServer &server, QObject *parent)
    : SheetStore(server.text(), parent)
{
    // The delegated constructor may have installed the carry-in hook, so it is removed: a server
    // store never carries in files. Assigning the server backend below destroys the file backend
    // made there.
    m_context->firstOpenedOnDisk = nullptr;
    auto backend = std::make_unique<SheetServerBackend>(*m_context, server);
    m_server = backend.get();
    m_context->backend = std::move(backend);
}

SheetStore::~SheetStore()
{
    // A carry-over still running is left unfinished: its fresh file has not
    // taken the store's place, and the next start carries the file over again.
    m_carryOver->waitForBuild();
    // The connection is closed only after the wait returns.
    m_context->closeConnection();
}

QString SheetStore::defaultPath()
{
    return SheetStorePaths::defaultPath();
}

QString SheetStore::lockPath(const QString &path)
{
    return SheetStorePaths::lockPath(path);
}

QString SheetStore::migrationBackupPath(const QString &path, int fromVersion)
{
    return SheetStorePaths::migrationBackupPath(path, fromVersion);
}

QString SheetStore::carryOverPath(const QString &path)
{
    return SheetStorePaths::carryOverPath(path);
}

QString SheetStore::carryOverMarkerPath(const QString &path)
{
    return SheetStorePaths::carryOverMarkerPath(path);
}

// This forwards to a static setter, so the check applies to every store in the process, as do the
// other test hooks below.
void SheetStore::setFolderCheckForTesting(std::function<bool(const QString &)> check)
{
    SheetStoreOpening::setFolderCheckForTesting(std::move(check));
}

void SheetStore::setCarryOverStepForTesting(std::function<void(const QString &)> step)
{
    SheetStoreCarryOver::setStepForTesting(std::move(step));
}

QString SheetStore::path() const
{
    return m_context->path;
}

bool SheetStore::isServer() const
{
    return m_server != nullptr;
}

SheetServer SheetStore::server() const
{
    // A file store returns a default-constructed SheetServer.
    return m_server ? m_server->session().server : SheetServer();
}

bool SheetStore::serverNeedsPassword() const
{
    return m_server && m_server->session().needsPassword;
}

void SheetStore::setServerPassword(const QString &password)
{
    SheetPasswords::keep(server(), password);
    // The password is kept first so the immediate retry of the backend can use it.
    m_context->backend->tryNow();
}

SheetStore::State SheetStore::state() const
{
    return m_context->state;
}

QString SheetStore::movedAsidePath() const
{
    return m_context->movedAside;
}

QString SheetStore::migrationCopyPath() const
{
    return m_context->migrationCopy;
}

QString SheetStore::lastError() const
{
    return m_context->error;
}

int SheetStore::salvagedCount() const
{
    return m_context->salvage.items;
}

int SheetStore::salvagedRowCount() const
{
    return m_context->salvage.rows;
}

bool SheetStore::salvageMayShowDeleted() const
{
    return m_context->salvage.deletionsUnread;
}

void SheetStore::setCarryOverInBackground(bool background)
{
    m_context->background = background;
}

bool SheetStore::isPartial() const
{
    return m_context->partial;
}

SheetCarryInReport SheetStore::carriedIn() const
{
    return m_carriedIn;
}

SheetCarryInReport SheetStore::carryInEarlierFiles()
{
    for (const SheetStorePaths::EarlierFile &earlier : SheetStorePaths::earlierFiles()) {
        // Only whether some earlier file exists is checked here. The first one found is enough,
        // because the shared store's carry-in handles all of them. With none present, no store is
        // opened and an empty report is returned.
        if (QFileInfo::exists(earlier.path)) {
            SheetStore shared;
            // This runs in the foreground, so open() has finished the carry-in when the report is
            // read.
            shared.setCarryOverInBackground(false);
            shared.open();
            return shared.carriedIn();
        }
    }
    return {};
}

void SheetStore::setCarryInStepForTesting(std::function<void(const QString &)> step)
{
    SheetEarlierFiles::setStepForTesting(std::move(step));
}

void SheetStore::open()
{
    m_context->open();
}

bool SheetStore::openForReading(QString *error, ReadCheck check)
{
    // An already open store returns true without asking the backend, and *error is left untouched.
    return m_context->state != State::Closed || m_context->backend->openForReading(error, check);
}

bool SheetStore::append(const Calculation &calculation)
{
    return m_writer->append(calculation);
}

int SheetStore::pendingCount() const
{
    return m_context->pendingCount();
}

QString SheetStore::pendingReason() const
{
    return m_context->pendingReason;
}

bool SheetStore::retryPending()
{
    return m_writer->retryPending();
}

QVector<SheetItem> SheetStore::items() const
{
    return m_reader->items();
}

QVector<SheetRow> SheetStore::rows() const
{
    // This is the same read as rows(projectId), applied to the current project.
    return m_reader->rows(currentProject(), 0, -1, 1, RowDetail::Full);
}

QVector<SheetRow> SheetStore::rows(qint64 projectId) const
{
    return m_reader->rows(projectId, 0, -1, 1, RowDetail::Full);
}

QVector<SheetRow> SheetStore::rows(qint64 projectId, qint64 afterOrder, int itemLimit,
                                   int firstItemNumber, RowDetail detail) const
{
    return m_reader->rows(projectId, afterOrder, itemLimit, firstItemNumber, detail);
}

qint64 SheetStore::remove(const QVector<qint64> &resultIds)
{
    // This forwards to the same writer call as clear(resultIds).
    return m_writer->clear(resultIds);
}

qint64 SheetStore::clear(const QVector<qint64> &resultIds)
{
    return m_writer->clear(resultIds);
}

qint64 SheetStore::clear()
{
    // Without ids the writer clears the whole current project.
    return m_writer->clearProject();
}

bool SheetStore::restore(qint64 batch)
{
    return m_writer->restore(batch);
}

bool SheetStore::setRemark(qint64 resultId, const QString &remark, qint64 basedOn)
{
    return m_writer->setRemark(resultId, remark, basedOn);
}

QString SheetStore::readFailure() const
{
    return m_context->readFailures.first();
}

bool SheetStore::readFoundDamage() const
{
    return m_context->readFailures.firstWasDamage();
}

int SheetStore::readFailureCount() const
{
    return m_context->readFailures.count();
}

QString SheetStore::lastReadFailure() const
{
    return m_context->readFailures.latest();
}

bool SheetStore::changedElsewhere()
{
    return m_reader->changedElsewhere();
}

QVector<SheetProject> SheetStore::projects() const
{
    // The parameterless overload always asks for counts.
    return m_projects->projects(true);
}

QVector<SheetProject> SheetStore::projects(bool withCounts) const
{
    return m_projects->projects(withCounts);
}

qint64 SheetStore::currentProject() const
{
    return m_context->current;
}

QString SheetStore::currentProjectName() const
{
    return m_projects->currentProjectName();
}

bool SheetStore::setCurrentProject(qint64 id)
{
    return m_projects->setCurrentProject(id);
}

qint64 SheetStore::projectId(const QString &name) const
{
    return m_projects->projectId(name);
}

qint64 SheetStore::createProject(const QString &name)
{
    return m_projects->createProject(name);
}

bool SheetStore::renameProject(qint64 id, const QString &name)
{
    return m_projects->renameProject(id, name);
}

qint64 SheetStore::removeProject(qint64 id)
{
    return m_projects->removeProject(id);
}

bool SheetStore::keepCurrentProjectLive()
{
    return m_projects->keepCurrentProjectLive();
}

QVector<SheetTotal> SheetStore::totals(qint64 projectId) const
{
    return m_projects->totals(projectId);
}

int SheetStore::itemCount(qint64 projectId) const
{
    return m_projects->itemCount(projectId);
}

int SheetStore::shownRowCount(qint64 projectId) const
{
    return m_projects->shownRowCount(projectId);
}

QVector<SheetSection> SheetStore::sections(qint64 projectId) const
{
    return m_sections->sections(projectId);
}

bool SheetStore::hasNamedSections(qint64 projectId) const
{
    const QVector<SheetSection> list = m_sections->sections(projectId);
    // With one section named defaultName() the result is false; with two sections, whatever their
    // names, it is true; with none it is false.
    return list.size() > 1 ||
           (list.size() == 1 && list.constFirst().name != SheetStoreSections::defaultName());
}

qint64 SheetStore::currentSection() const
{
    return m_sections->currentSection();
}

QString SheetStore::currentSectionName() const
{
    return m_sections->currentSectionName();
}

bool SheetStore::setCurrentSection(qint64 id)
{
    return m_sections->setCurrentSection(id);
}

qint64 SheetStore::createSection(qint64 projectId, const QString &name, qint64 afterId)
{
    return m_sections->createSection(projectId, name, afterId);
}

bool SheetStore::renameSection(qint64 id, const QString &name)
{
    return m_sections->renameSection(id, name);
}

bool SheetStore::moveSection(qint64 id, int index)
{
    return m_sections->moveSection(id, index);
}

qint64 SheetStore::removeSection(qint64 id)
{
    return m_sections->removeSection(id);
}

SheetItem SheetStore::item(qint64 itemId) const
{
    return m_items->item(itemId);
}

Calculation SheetStore::keptCalculation(qint64 itemId) const
{
    // Rows::All is asked for so the calculation can be rebuilt from every row of the item.
    return m_items->item(itemId, SheetStoreItems::Rows::All).calculation();
}

qint64 SheetStore::seenVersion(qint64 itemId) const
{
    return m_context->seenVersions.value(itemId);
}

bool SheetStore::setItemRemark(qint64 itemId, const QString &remark,
                               const SheetExpectation &expected)
{
    return m_items->setItemRemark(itemId, remark, expected);
}

bool SheetStore::replaceItem(qint64 itemId, const Calculation &calculation,
                             const SheetExpectation &expected)
{
    return m_items->replaceItem(itemId, calculation, expected);
}

QVector<SheetPlace> SheetStore::places(const QVector<qint64> &itemIds) const
{
    return m_items->places(itemIds);
}

bool SheetStore::moveItems(const QVector<qint64> &itemIds, qint64 sectionId, qint64 beforeItemId,
                           const SheetExpectation &expected)
{
    return m_items->moveItems(itemIds, sectionId, beforeItemId, expected);
}

bool SheetStore::restorePlaces(const QVector<SheetPlace> &places, const SheetExpectation &expected)
{
    return m_items->restorePlaces(places, expected);
}

QVector<qint64> SheetStore::copyItems(const QVector<qint64> &itemIds, qint64 sectionId)
{
    return m_items->copyItems(itemIds, sectionId);
}

qint64 SheetStore::addItem(const Calculation &calculation, qint64 sectionId, const QString &remark)
{
    return m_items->addItem(calculation, sectionId, remark);
}

QVector<qint64> SheetStore::resultIds(const QVector<qint64> &itemIds) const
{
    return m_items->resultIds(itemIds);
}

bool SheetStore::autoRecord() const
{
    // Only a stored "0" turns this off, so a setting that was never written reads as on.
    return setting(QLatin1String(AutoRecordKey)) != QByteArray("0");
}

bool SheetStore::setAutoRecord(bool on)
{
    return setSetting(QLatin1String(AutoRecordKey), on ? QByteArray("1") : QByteArray("0"));
}

SheetSignature SheetStore::signature(qint64 projectId) const
{
    // A project's own signature takes precedence. Without one, the older keys shared by all
    // projects supply preparer and checker, and organisation and date stay empty.
    const QByteArray own = meta(SheetSql::signatureKey(projectId), Sharing::Shared);
    if (!own.isEmpty())
        return SheetSignature::fromBytes(own);
    SheetSignature signature;
    signature.preparer = QString::fromUtf8(meta(QLatin1String(PreparerKey), Sharing::Shared));
    signature.checker = QString::fromUtf8(meta(QLatin1String(CheckerKey), Sharing::Shared));
    return signature;
}

bool SheetStore::setSignature(qint64 projectId, const SheetSignature &signature)
{
    for (const QString &text :
         {signature.organisation, signature.preparer, signature.checker, signature.date}) {
        // The first text that cannot be stored stops the write, and storable() has then set the
        // error text.
        if (!SheetText::storable(text, &m_context->error))
            return false;
    }
    return setMeta(SheetSql::signatureKey(projectId), signature.toBytes(), Sharing::Shared);
}

// Named by the program, as the carrying in names an earlier file's.
QString SheetStore::programsKey(const QString &key)
{
    const QString program = QCoreApplication::applicationName();
    // With application name X, "auto-record" becomes "X/auto-record". With no name the key is used
    // unchanged, so the fallback in setting() reads the same key twice.
    return program.isEmpty() ? key : program + QLatin1Char('/') + key;
}

QByteArray SheetStore::setting(const QString &key) const
{
    const QByteArray own = meta(programsKey(key), Sharing::Personal);
    // isNull rather than isEmpty: a value this program stored as empty still wins over the
    // unprefixed key. Writes only ever go to the prefixed key.
    return own.isNull() ? meta(key, Sharing::Personal) : own;
}

bool SheetStore::setSetting(const QString &key, const QByteArray &value)
{
    return setMeta(programsKey(key), value, Sharing::Personal);
}

// A viewer on a server keeps its own settings on this computer.
bool SheetStore::keepsSettingsHere() const
{
    return m_context->backend->isViewer();
}

QByteArray SheetStore::meta(const QString &key, Sharing sharing) const
{
    // Personal keys on a viewer are read from this computer, keyed by the server, and never from
    // the database.
    if (sharing == Sharing::Personal && keepsSettingsHere())
        return SheetLocalSettings::value(server(), key);
    if (!QSqlDatabase::contains(m_context->connection))
        return QByteArray();
    QSqlQuery query(QSqlDatabase::database(m_context->connection, false));
    SheetSql::prepare(query, QStringLiteral("SELECT value FROM meta WHERE key = %1")
                                 .arg(SheetSql::metaKey(query, sharing == Sharing::Personal)));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return QByteArray();
    return query.value(0).toByteArray();
}

// A person's setting on a server changes nothing anyone else sees: it is
// not told to the other copies (SheetStoreContext::Change::Personal).
bool SheetStore::setMeta(const QString &key, const QByteArray &value, Sharing sharing)
{
    const bool personal = sharing == Sharing::Personal;
    if (personal && keepsSettingsHere()) {
        // Only this local branch sets its own error text; failures in the database branch are left
        // to change().
        if (SheetLocalSettings::setValue(server(), key, value))
            return true;
        m_context->error = QStringLiteral("本机的设置文件不能写入");
        return false;
    }
    return m_context->change(
        [&](QSqlQuery &query) {
            SheetSql::prepare(
                query, QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (%1, ?)")
                           .arg(SheetSql::metaKey(query, personal)));
            query.addBindValue(key);
            query.addBindValue(value);
            return query.exec();
        },
        personal ? SheetStoreContext::Change::Personal : SheetStoreContext::Change::Shared);
}

SheetStore::CopyReport SheetStore::copyProjectFrom(SheetStore &source, const QString &name)
{
    SheetProjectCopy copy;
    copy.name = name;
    const qint64 from = source.projectId(name);
    // 0 means no project has this name. The empty report then goes back with the error set.
    if (from == 0) {
        m_context->error = QStringLiteral("没有名为“%1”的工程").arg(name);
        return {};
    }
    // Read first, whole: the source's rows give the order, its items the
    // calculations; a read that stopped early is no copy.
    const int failuresBefore = source.readFailureCount();
    for (const SheetRow &row : source.rows(from)) {
        // Rows of one item are adjacent, so only consecutive repeats are dropped, and rows with
        // item 0 are skipped. Item ids 5, 5, 0, 7, 7 give the order [5, 7].
        if (row.itemId != 0 && (copy.order.isEmpty() || copy.order.constLast() != row.itemId))
            copy.order << row.itemId;
    }
    for (const SheetItem &item : source.items()) {
        if (item.projectId == from)
            copy.items.insert(item.id, item);
    }
    copy.sections = source.sections(from);
    const SheetSignature kept = source.signature(from);
    // A signature whose four texts are all empty is not copied, so the target falls back as
    // signature() does.
    const bool hasSignature = !(kept.organisation.isEmpty() && kept.preparer.isEmpty() &&
                                kept.checker.isEmpty() && kept.date.isEmpty());
    if (hasSignature)
        copy.signature = kept.toBytes();
    // Any read failure counted since the start means part of the project may be missing, so
    // nothing is written.
    if (source.readFailureCount() != failuresBefore) {
        m_context->error =
            QStringLiteral("读取工程“%1”时出错：%2").arg(name, source.lastReadFailure());
        return {};
    }
    return m_transfer->write(copy);
}
