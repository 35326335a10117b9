#pragma once

#include "calculation.h"
#include "sheetitem.h"
#include "sheetrow.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

// The 计算书's storage: one SQLite file per program, every change its own
// committed transaction, so a killed program loses nothing it reported as
// kept and two running copies of a program can add to the same file.
// When the file cannot be used the store still works, in memory only, and
// says so once.
class SheetStore : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Closed,
        OnDisk,
        ReadOnly,
        MemoryOnly
    };
    enum class Notice
    {
        MovedAside,   // the file was damaged; path: where it was moved to
        NewerVersion, // a newer program's file, left alone; path: the file
        Unavailable,  // no file could be opened or created; path: the file
        WriteFailed   // a calculation could not be kept; path: the file
    };
    Q_ENUM(Notice)

    static constexpr int SchemaVersion = 1;

    // An empty path stands for defaultPath(), looked up when first opened.
    explicit SheetStore(const QString &path = QString(), QObject *parent = nullptr);
    ~SheetStore() override;

    // calcsheet.sqlite in the program's data folder; needs the application name set.
    static QString defaultPath();

    QString path() const { return m_path; }
    State state() const { return m_state; }
    bool isMemoryOnly() const { return m_state == State::MemoryOnly; }
    QString movedAsidePath() const { return m_movedAside; }
    QString lastError() const { return m_error; }

    // Opens, creates or replaces a damaged file; falls back to memory. Does
    // nothing once open.
    void open();
    // Opens an existing file for reading only: never creates, repairs or moves
    // anything. A missing file is an empty 计算书.
    bool openForReading(QString *error);

    // Keeps a calculation unless it repeats the one this store just kept.
    // True when a new item was committed.
    bool append(const Calculation &calculation);
    // The items oldest first, each with its results not deleted.
    QVector<SheetItem> items() const;
    // The same as rows, numbered; cheaper than SheetRow::fromItems(items()).
    QVector<SheetRow> rows() const;
    // Deleting marks the rows with a new batch number, which restore() takes
    // back; 0 when nothing was deleted or it failed.
    qint64 remove(const QVector<qint64> &resultIds);
    qint64 clear();
    bool restore(qint64 batch);
    bool setRemark(qint64 resultId, const QString &remark);

    QByteArray setting(const QString &key) const;
    bool setSetting(const QString &key, const QByteArray &value);

Q_SIGNALS:
    void itemAdded(const SheetItem &item);
    void itemsChanged(); // rows deleted or restored
    void remarkChanged(qint64 resultId, const QString &remark);
    void notice(SheetStore::Notice kind, const QString &path);

private:
    enum class Outcome
    {
        Ready,
        Damaged,
        Newer,
        Failed
    };
    using Visit = std::function<void(const QSqlQuery &)>;

    Outcome inspect(const QString &path);
    Outcome inspectOpen(QSqlDatabase &db);
    Outcome openConnection(const QString &path, bool readOnly);
    Outcome prepareSchema(QSqlDatabase &db);
    void openMemory(Notice why);
    void closeConnection();
    QString moveAside(const QString &path) const;
    bool begin(QSqlDatabase &db);
    bool commit(QSqlDatabase &db);
    void fail(QSqlDatabase &db, const QString &error);
    void readShown(const Visit &item, const Visit &result) const;
    qint64 markDeleted(const QVector<qint64> &resultIds, bool all);
    void report(Notice kind, const QString &path);

    QString m_path;
    QString m_connection;
    QString m_movedAside;
    QString m_error;
    State m_state = State::Closed;
    Calculation m_last;
    bool m_hasLast = false;
    int m_reported = 0;
};
