#pragma once

#include "sheet/store/core/sheetrowcursor.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// A statement on the SQLite file, stepped as it is read.
class SheetSqliteCursor : public SheetRowCursor
{
public:
    // Not valid when the connection is not SQLite's or the statement does
    // not compile.
    SheetSqliteCursor(const QSqlDatabase &db, const QString &sql);
    ~SheetSqliteCursor() override;

    // The SQLite handle under a QSQLITE connection; null for any other driver.
    static sqlite3 *handleOf(const QSqlDatabase &db);

    bool isValid() const override { return m_stmt != nullptr; }
    void bind(const char *name, qint64 value) override;
    bool execute() override { return !failed(); }
    bool next() override;
    int rowCount() const override { return -1; }
    qint64 integer(int column) const override;
    double real(int column) const override;
    QString text(int column) const override;
    QByteArray rawText(int column) const override;
    // The same as text(), for a column whose few values repeat over many
    // rows (a title, a caption, a unit): each is decoded once and shared.
    QString repeatedText(int column) const;

private:
    struct Recent
    {
        QByteArray bytes;
        QString text;
    };
    static constexpr int RecentPerColumn = 32;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    mutable std::vector<std::vector<Recent>> m_recent; // per column, newest last
};
