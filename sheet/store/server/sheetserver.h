#pragma once

#include <QString>
#include <QVector>

#include <utility>

class QSqlDatabase;

// Where a 计算书 kept on a PostgreSQL server is: a libpq service name
// ("firm") or a connection string ("host=db.firm dbname=calcsheet"). A
// password is never part of it: it comes from libpq's own password or
// service file, or is typed when asked and kept only in memory. TLS is used
// when the server offers it (libpq's sslmode=prefer) unless the string, the
// service or the environment asks for more (verify-full).
class SheetServer
{
public:
    SheetServer() = default;
    // Invalid, with the reason in *error, for an empty text, one libpq cannot
    // read, or one that holds a password.
    static SheetServer parse(const QString &text, QString *error = nullptr);

    bool isValid() const { return !m_text.isEmpty(); }
    // As the user gave it: what is shown and kept.
    QString text() const { return m_text; }
    // Short, for a label: the service's name, or user@host/database of what
    // the string gives.
    QString displayName() const;
    // The string for libpq itself, with the defaults added.
    QString connectionString() const;
    // Gives a QPSQL connection the parameters; password as typed, if any.
    void configure(QSqlDatabase &db) const;

    bool operator==(const SheetServer &other) const { return m_text == other.m_text; }
    bool operator!=(const SheetServer &other) const { return !(*this == other); }

private:
    QString m_text;
    QVector<std::pair<QString, QString>> m_parameters; // keyword, value
};
