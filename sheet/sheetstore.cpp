#include "sheetstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>
#include <cmath>

namespace {

// Long enough for another running copy of the program to finish its commit.
const char ConnectOptions[] = "QSQLITE_BUSY_TIMEOUT=5000";
const char ReadOnlyOptions[] = "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY";

const char *const Schema[] = {
    // created: milliseconds since 1970 UTC; the inputs in field order, joined
    // by the unit separator U+001F.
    "CREATE TABLE item ("
    " id INTEGER PRIMARY KEY,"
    " created INTEGER NOT NULL,"
    " kind_id TEXT NOT NULL,"
    " kind_title TEXT NOT NULL,"
    " input_symbols TEXT NOT NULL,"
    " input_texts TEXT NOT NULL)",
    // deleted: 0 while shown, else the batch of the deletion that hid it.
    "CREATE TABLE result ("
    " id INTEGER PRIMARY KEY,"
    " item_id INTEGER NOT NULL REFERENCES item(id),"
    " position INTEGER NOT NULL,"
    " caption TEXT NOT NULL,"
    " unit TEXT NOT NULL,"
    " value REAL,"
    " text TEXT NOT NULL,"
    " symbolic TEXT NOT NULL,"
    " substituted TEXT NOT NULL,"
    " spreadsheet TEXT NOT NULL,"
    " remark TEXT NOT NULL DEFAULT '',"
    " deleted INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX result_shown ON result(deleted, item_id, position)",
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value BLOB)",
};

// Statements that fail unless every column the store uses is there.
const char *const SchemaProbes[] = {
    "SELECT id, created, kind_id, kind_title, input_symbols, input_texts FROM item LIMIT 0",
    "SELECT id, item_id, position, caption, unit, value, text, symbolic, substituted,"
    " spreadsheet, remark, deleted FROM result LIMIT 0",
    "SELECT key, value FROM meta LIMIT 0",
};

int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

bool isDamage(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */;
}

const QChar UnitSeparator(0x1f);

QString joinInputs(const QStringList &inputs)
{
    QStringList cleaned = inputs;
    for (QString &input : cleaned)
        input.replace(UnitSeparator, QLatin1Char(' '));
    return cleaned.join(UnitSeparator);
}

QStringList splitInputs(const QString &joined)
{
    return joined.isEmpty() ? QStringList() : joined.split(UnitSeparator);
}

} // namespace

SheetStore::SheetStore(const QString &path, QObject *parent) : QObject(parent), m_path(path)
{
    static std::atomic<int> counter{0};
    m_connection = QStringLiteral("calcsheet-%1").arg(++counter);
    qRegisterMetaType<SheetItem>();
    qRegisterMetaType<SheetStore::Notice>();
}

SheetStore::~SheetStore()
{
    closeConnection();
}

QString SheetStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/calcsheet.sqlite");
}

void SheetStore::open()
{
    if (m_state != State::Closed)
        return;
    if (m_path.isEmpty())
        m_path = defaultPath();
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_error = QStringLiteral("cannot create the folder of %1").arg(m_path);
        openMemory(Notice::Unavailable);
        return;
    }
    Outcome outcome = inspect(m_path);
    if (outcome == Outcome::Ready)
        outcome = openConnection(m_path, false);
    if (outcome == Outcome::Damaged) {
        closeConnection();
        m_movedAside = moveAside(m_path);
        if (!m_movedAside.isEmpty())
            report(Notice::MovedAside, m_movedAside);
        // Without the file in the way (moved here or by another running copy)
        // a fresh one can be made; otherwise it stays where it is, untouched.
        if (!QFileInfo::exists(m_path))
            outcome = openConnection(m_path, false);
    }
    switch (outcome) {
    case Outcome::Ready:
        m_state = State::OnDisk;
        return;
    case Outcome::Newer:
        closeConnection();
        openMemory(Notice::NewerVersion);
        return;
    case Outcome::Damaged:
    case Outcome::Failed:
        closeConnection();
        openMemory(Notice::Unavailable);
        return;
    }
}

bool SheetStore::openForReading(QString *error)
{
    if (m_state != State::Closed)
        return true;
    if (m_path.isEmpty())
        m_path = defaultPath();
    if (!QFileInfo::exists(m_path))
        return true;
    Outcome outcome = inspect(m_path);
    if (outcome == Outcome::Ready)
        outcome = openConnection(m_path, true);
    switch (outcome) {
    case Outcome::Ready:
        m_state = State::ReadOnly;
        return true;
    case Outcome::Damaged:
        m_error = QStringLiteral("the file is damaged");
        break;
    case Outcome::Newer:
        m_error = QStringLiteral("the file was written by a newer version of the program");
        break;
    case Outcome::Failed:
        break;
    }
    closeConnection();
    if (error)
        *error = m_error;
    return false;
}

// Looks at an existing file through a read-only connection, so that a file
// found damaged or too new is moved aside or left alone byte for byte.
SheetStore::Outcome SheetStore::inspect(const QString &path)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return Outcome::Ready;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return Outcome::Failed;
    }
    if (file.read(16) != QByteArray("SQLite format 3", 16))
        return Outcome::Damaged;
    file.close();

    const QString name = m_connection + QStringLiteral("-inspect");
    Outcome outcome;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QString::fromLatin1(ReadOnlyOptions));
        db.setDatabaseName(path);
        outcome = inspectOpen(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

SheetStore::Outcome SheetStore::inspectOpen(QSqlDatabase &db)
{
    if (!db.open()) {
        m_error = db.lastError().text();
        return isDamage(db.lastError()) ? Outcome::Damaged : Outcome::Failed;
    }
    QSqlQuery query(db);
    auto failed = [&]() {
        m_error = query.lastError().text();
        return isDamage(query.lastError()) ? Outcome::Damaged : Outcome::Failed;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed();
    const int version = query.value(0).toInt();
    if (version > SchemaVersion)
        return Outcome::Newer;
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return failed();
    if (query.value(0).toString() != QLatin1String("ok")) {
        m_error = query.value(0).toString();
        return Outcome::Damaged;
    }
    if (version == 0) {
        // Not made by this program yet: usable only while empty.
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return failed();
        return query.value(0).toInt() == 0 ? Outcome::Ready : Outcome::Damaged;
    }
    for (const char *probe : SchemaProbes) {
        if (!query.exec(QString::fromLatin1(probe))) {
            m_error = query.lastError().text();
            return Outcome::Damaged;
        }
    }
    return Outcome::Ready;
}

SheetStore::Outcome SheetStore::openConnection(const QString &path, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setConnectOptions(QString::fromLatin1(readOnly ? ReadOnlyOptions : ConnectOptions));
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return Outcome::Failed;
    }
    if (readOnly)
        return Outcome::Ready;
    QSqlQuery query(db);
    // WAL lets a reader (the export, a second copy) work while one writes;
    // FULL syncs each commit, so a kept calculation survives a power cut too.
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return prepareSchema(db);
}

// Makes the tables of a new file; the write lock taken for it also proves the
// file writable before the first calculation depends on it.
SheetStore::Outcome SheetStore::prepareSchema(QSqlDatabase &db)
{
    if (!begin(db))
        return Outcome::Failed;
    QSqlQuery query(db);
    auto failed = [&](Outcome outcome) {
        fail(db, query.lastError().text());
        return outcome;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed(isDamage(query.lastError()) ? Outcome::Damaged : Outcome::Failed);
    const int version = query.value(0).toInt();
    if (version > SchemaVersion)
        return failed(Outcome::Newer);
    if (version == 0) {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return failed(Outcome::Failed);
        if (query.value(0).toInt() != 0)
            return failed(Outcome::Damaged);
        for (const char *statement : Schema) {
            if (!query.exec(QString::fromLatin1(statement)))
                return failed(Outcome::Failed);
        }
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)))
            return failed(Outcome::Failed);
    }
    query.finish();
    if (!commit(db))
        return Outcome::Failed;
    return Outcome::Ready;
}

void SheetStore::openMemory(Notice why)
{
    const QString error = m_error;
    openConnection(QStringLiteral(":memory:"), false);
    m_error = error;
    m_state = State::MemoryOnly;
    report(why, m_path);
}

void SheetStore::closeConnection()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// Renames the file and its companions to a name not taken yet; never
// overwrites. Returns the new name, or nothing when the file stays.
QString SheetStore::moveAside(const QString &path) const
{
    static const QStringList companions = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                           QStringLiteral("-journal")};
    const QString stem = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    auto taken = [](const QString &name) {
        if (QFileInfo::exists(name))
            return true;
        for (const QString &companion : companions) {
            if (QFileInfo::exists(name + companion))
                return true;
        }
        return false;
    };
    QString target = stem;
    for (int n = 2; taken(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target))
        return QString();
    for (const QString &companion : companions) {
        if (QFileInfo::exists(path + companion))
            QFile::rename(path + companion, target + companion);
    }
    return target;
}

bool SheetStore::begin(QSqlDatabase &db)
{
    // IMMEDIATE takes the write lock up front, waiting out another writer,
    // instead of failing half-way when a read turns into a write.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    m_error = query.lastError().text();
    return false;
}

bool SheetStore::commit(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    m_error = query.lastError().text();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

void SheetStore::fail(QSqlDatabase &db, const QString &error)
{
    m_error = error;
    // SQLite aborts the caller's unfinished reads along with the transaction.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

bool SheetStore::append(const Calculation &calculation)
{
    if (calculation.results.empty())
        return false;
    if (m_hasLast && calculation.sameInputs(m_last))
        return false;
    open();
    if (m_state == State::ReadOnly)
        return false;

    SheetItem item;
    item.created = QDateTime::currentDateTime();
    item.kindId = calculation.kindId;
    item.kindTitle = calculation.kindTitle;
    item.inputSymbols = calculation.inputSymbols;
    item.inputTexts = calculation.inputTexts;

    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    bool stored = begin(db);
    if (stored) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO item (created, kind_id, kind_title,"
                                     " input_symbols, input_texts) VALUES (?, ?, ?, ?, ?)"));
        query.addBindValue(item.created.toMSecsSinceEpoch());
        query.addBindValue(item.kindId);
        query.addBindValue(item.kindTitle);
        query.addBindValue(joinInputs(item.inputSymbols));
        query.addBindValue(joinInputs(item.inputTexts));
        stored = query.exec();
        if (stored)
            item.id = query.lastInsertId().toLongLong();
        else
            fail(db, query.lastError().text());
    }
    if (stored) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "INSERT INTO result (item_id, position, caption, unit, value, text, symbolic,"
            " substituted, spreadsheet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int position = 0;
        for (const ResultLine &line : calculation.results) {
            SheetResult result;
            result.position = position++;
            result.caption = line.caption;
            result.unit = line.unit;
            result.value = line.value;
            result.text = line.text;
            result.symbolic = line.symbolic;
            result.substituted = line.substituted;
            result.spreadsheet = line.spreadsheet;
            query.addBindValue(item.id);
            query.addBindValue(result.position);
            query.addBindValue(result.caption);
            query.addBindValue(result.unit);
            // SQLite would store a NaN as NULL anyway; say so plainly.
            query.addBindValue(std::isfinite(line.value) ? QVariant(line.value) : QVariant());
            query.addBindValue(result.text);
            query.addBindValue(result.symbolic);
            query.addBindValue(result.substituted);
            query.addBindValue(result.spreadsheet);
            if (!query.exec()) {
                fail(db, query.lastError().text());
                stored = false;
                break;
            }
            result.id = query.lastInsertId().toLongLong();
            item.results << result;
        }
    }
    if (stored)
        stored = commit(db);
    if (!stored) {
        report(Notice::WriteFailed, m_path);
        return false;
    }
    m_last = calculation;
    m_hasLast = true;
    Q_EMIT itemAdded(item);
    return true;
}

// Calls item() for each item with results shown, then result() for each of
// them, in order. Two ordered reads merged here: a join would repeat every
// item's columns on each of its results, and large sheets open slower.
//   item columns:   0 id, 1 created, 2 kind_id, 3 kind_title, 4 input_symbols, 5 input_texts
//   result columns: 0 item_id, 1 id, 2 position, 3 caption, 4 unit, 5 value, 6 text,
//                   7 symbolic, 8 substituted, 9 spreadsheet, 10 remark
void SheetStore::readShown(const Visit &item, const Visit &result) const
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    // Both reads run in the one read transaction of the connection, so they
    // see the same items.
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery items(db);
    items.setForwardOnly(true);
    QSqlQuery results(db);
    results.setForwardOnly(true);
    if (!items.exec(QStringLiteral(
            "SELECT id, created, kind_id, kind_title, input_symbols, input_texts FROM item"
            " WHERE EXISTS (SELECT 1 FROM result WHERE item_id = item.id AND deleted = 0)"
            " ORDER BY id")) ||
        !results.exec(QStringLiteral(
            "SELECT item_id, id, position, caption, unit, value, text, symbolic, substituted,"
            " spreadsheet, remark FROM result WHERE deleted = 0 ORDER BY item_id, position")))
        return;
    qint64 currentItem = -1;
    while (results.next()) {
        const qint64 itemId = results.value(0).toLongLong();
        while (currentItem < itemId) {
            if (!items.next())
                return;
            currentItem = items.value(0).toLongLong();
            if (currentItem == itemId)
                item(items);
        }
        if (currentItem == itemId)
            result(results);
    }
}

QVector<SheetItem> SheetStore::items() const
{
    QVector<SheetItem> items;
    readShown(
        [&items](const QSqlQuery &query) {
            SheetItem item;
            item.id = query.value(0).toLongLong();
            item.created = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong());
            item.kindId = query.value(2).toString();
            item.kindTitle = query.value(3).toString();
            item.inputSymbols = splitInputs(query.value(4).toString());
            item.inputTexts = splitInputs(query.value(5).toString());
            items << item;
        },
        [&items](const QSqlQuery &query) {
            SheetResult result;
            result.id = query.value(1).toLongLong();
            result.position = query.value(2).toInt();
            result.caption = query.value(3).toString();
            result.unit = query.value(4).toString();
            result.value = query.value(5).toDouble();
            result.text = query.value(6).toString();
            result.symbolic = query.value(7).toString();
            result.substituted = query.value(8).toString();
            result.spreadsheet = query.value(9).toString();
            result.remark = query.value(10).toString();
            items.last().results << result;
        });
    return items;
}

QVector<SheetRow> SheetStore::rows() const
{
    QVector<SheetRow> rows;
    SheetRow item; // what the rows of the current item share
    // Few captions, many rows: each is cleaned once and its text shared.
    QHash<QString, QString> captions;
    readShown(
        [&item](const QSqlQuery &query) {
            item.itemId = query.value(0).toLongLong();
            ++item.itemNumber;
            item.resultNumber = 0;
            item.created = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong());
            item.kindTitle = query.value(3).toString();
            item.inputs = SheetRow::inputsText(splitInputs(query.value(4).toString()),
                                               splitInputs(query.value(5).toString()));
        },
        [&](const QSqlQuery &query) {
            SheetRow row = item;
            row.resultId = query.value(1).toLongLong();
            row.resultNumber = ++item.resultNumber;
            const QString caption = query.value(3).toString();
            row.unit = query.value(4).toString();
            auto plain = captions.find(caption + QChar(0x1f) + row.unit);
            if (plain == captions.end())
                plain = captions.insert(caption + QChar(0x1f) + row.unit,
                                        SheetRow::plainCaption(caption, row.unit));
            row.caption = *plain;
            row.quantity = query.value(6).toString();
            row.value = query.value(5).toDouble();
            row.symbolic = query.value(7).toString();
            row.formula = query.value(8).toString();
            row.spreadsheetFormula = query.value(9).toString();
            row.remark = query.value(10).toString();
            rows << row;
        });
    return rows;
}

qint64 SheetStore::remove(const QVector<qint64> &resultIds)
{
    return resultIds.isEmpty() ? 0 : markDeleted(resultIds, false);
}

qint64 SheetStore::clear()
{
    return markDeleted({}, true);
}

qint64 SheetStore::markDeleted(const QVector<qint64> &resultIds, bool all)
{
    open();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!begin(db))
        return 0;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT coalesce(max(deleted), 0) + 1 FROM result")) ||
        !query.next()) {
        fail(db, query.lastError().text());
        return 0;
    }
    const qint64 batch = query.value(0).toLongLong();
    query.finish();
    int changed = 0;
    if (all) {
        query.prepare(QStringLiteral("UPDATE result SET deleted = ? WHERE deleted = 0"));
        query.addBindValue(batch);
        if (!query.exec()) {
            fail(db, query.lastError().text());
            return 0;
        }
        changed = query.numRowsAffected();
    } else {
        query.prepare(QStringLiteral("UPDATE result SET deleted = ? WHERE id = ? AND deleted = 0"));
        for (qint64 id : resultIds) {
            query.addBindValue(batch);
            query.addBindValue(id);
            if (!query.exec()) {
                fail(db, query.lastError().text());
                return 0;
            }
            changed += query.numRowsAffected();
        }
    }
    if (!commit(db))
        return 0;
    if (changed == 0)
        return 0;
    // Calculating the deleted item again should bring it back.
    m_hasLast = false;
    Q_EMIT itemsChanged();
    return batch;
}

bool SheetStore::restore(qint64 batch)
{
    if (batch <= 0)
        return false;
    open();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!begin(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE result SET deleted = 0 WHERE deleted = ?"));
    query.addBindValue(batch);
    if (!query.exec()) {
        fail(db, query.lastError().text());
        return false;
    }
    const int changed = query.numRowsAffected();
    if (!commit(db))
        return false;
    if (changed > 0)
        Q_EMIT itemsChanged();
    return changed > 0;
}

bool SheetStore::setRemark(qint64 resultId, const QString &remark)
{
    open();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!begin(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE result SET remark = ? WHERE id = ?"));
    query.addBindValue(remark);
    query.addBindValue(resultId);
    if (!query.exec()) {
        fail(db, query.lastError().text());
        return false;
    }
    const bool found = query.numRowsAffected() > 0;
    if (!commit(db) || !found)
        return false;
    Q_EMIT remarkChanged(resultId, remark);
    return true;
}

QByteArray SheetStore::setting(const QString &key) const
{
    if (!QSqlDatabase::contains(m_connection))
        return QByteArray();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT value FROM meta WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return QByteArray();
    return query.value(0).toByteArray();
}

bool SheetStore::setSetting(const QString &key, const QByteArray &value)
{
    open();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!begin(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(value);
    if (!query.exec()) {
        fail(db, query.lastError().text());
        return false;
    }
    return commit(db);
}

void SheetStore::report(Notice kind, const QString &path)
{
    const int bit = 1 << static_cast<int>(kind);
    if (m_reported & bit)
        return;
    m_reported |= bit;
    Q_EMIT notice(kind, path);
}

namespace {
std::function<bool(const QString &)> &folderCheck()
{
    static std::function<bool(const QString &)> check;
    return check;
}
const char PreparerKey[] = "preparer";
const char CheckerKey[] = "checker";
} // namespace

QString SheetStore::lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

QString SheetStore::migrationBackupPath(const QString &path)
{
    return path + QStringLiteral(".v1-backup");
}

void SheetStore::setFolderCheckForTesting(std::function<bool(const QString &)> check)
{
    folderCheck() = std::move(check);
}

bool SheetStore::retryPending()
{
    return m_pending.isEmpty();
}

QVector<SheetRow> SheetStore::rows(qint64 projectId) const
{
    return projectId == currentProject() ? rows() : QVector<SheetRow>();
}

QVector<SheetRow> SheetStore::rows(qint64 projectId, qint64 afterItemId, int itemLimit,
                                   int firstItemNumber) const
{
    QVector<SheetRow> slice;
    int items = 0;
    qint64 lastItem = 0;
    for (SheetRow row : rows(projectId)) {
        if (row.itemId <= afterItemId)
            continue;
        if (row.itemId != lastItem) {
            if (items == itemLimit)
                break;
            ++items;
            lastItem = row.itemId;
        }
        row.itemNumber = firstItemNumber + items - 1;
        slice << row;
    }
    return slice;
}

qint64 SheetStore::clear(const QVector<qint64> &resultIds)
{
    return remove(resultIds);
}

bool SheetStore::changedElsewhere()
{
    return false;
}

QVector<SheetProject> SheetStore::projects() const
{
    SheetProject project;
    project.id = 1;
    project.name = currentProjectName();
    project.itemCount = items().size();
    return {project};
}

qint64 SheetStore::currentProject() const
{
    return 1;
}

QString SheetStore::currentProjectName() const
{
    return QStringLiteral("未命名工程");
}

bool SheetStore::setCurrentProject(qint64 id)
{
    return id == 1;
}

qint64 SheetStore::projectId(const QString &name) const
{
    return name == currentProjectName() ? 1 : 0;
}

qint64 SheetStore::createProject(const QString &)
{
    m_error = QStringLiteral("projects are not kept yet");
    return 0;
}

bool SheetStore::renameProject(qint64, const QString &)
{
    m_error = QStringLiteral("projects are not kept yet");
    return false;
}

qint64 SheetStore::removeProject(qint64)
{
    m_error = QStringLiteral("projects are not kept yet");
    return 0;
}

QString SheetStore::preparer() const
{
    return QString::fromUtf8(setting(QLatin1String(PreparerKey)));
}

bool SheetStore::setPreparer(const QString &name)
{
    return setSetting(QLatin1String(PreparerKey), name.toUtf8());
}

QString SheetStore::checker() const
{
    return QString::fromUtf8(setting(QLatin1String(CheckerKey)));
}

bool SheetStore::setChecker(const QString &name)
{
    return setSetting(QLatin1String(CheckerKey), name.toUtf8());
}
