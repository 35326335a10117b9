#pragma once

#include "sheet/store/core/sheetrowcursor.h"

#include <QVector>

class QSqlDatabase;
struct pg_conn;
struct pg_result;

// A statement on the server, run whole by its first step (or execute()),
// or rows the server already gave (SheetServerFeed), taken over.
class SheetServerCursor : public SheetRowCursor
{
public:
    // Not valid when the connection is not the server's or libpq cannot be
    // loaded here.
    SheetServerCursor(const QSqlDatabase &db, const QString &sql);
    explicit SheetServerCursor(pg_result *rows);
    ~SheetServerCursor() override;

    // The libpq handle under a QPSQL connection; null for any other driver,
    // or where libpq cannot be loaded here.
    static pg_conn *handleOf(const QSqlDatabase &db);

    bool isValid() const override { return m_server != nullptr || m_result != nullptr; }
    void bind(const char *name, qint64 value) override;
    bool execute() override;
    bool next() override;
    int rowCount() const override;
    qint64 integer(int column) const override;
    double real(int column) const override;
    QString text(int column) const override;
    QByteArray rawText(int column) const override;

private:
    const char *value(int column) const;
    template <class Number> Number number(int column) const;

    pg_conn *m_server = nullptr;
    pg_result *m_result = nullptr;
    QByteArray m_sql;
    QVector<QByteArray> m_names; // the parameters in the order of their $n
    QVector<QByteArray> m_values;
    int m_row = -1;
    bool m_executed = false;
};
