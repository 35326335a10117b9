#pragma once

#include <QString>

class QSqlDatabase;

// The 计算书's tables on a PostgreSQL server: made once by --init-server in
// an empty database (by its owner), moved on by later versions, each step in
// one transaction; the programs themselves never create or alter a table
// there. Its version is kept in meta as "schema-version".
class SheetServerSchema
{
public:
    static constexpr int Version = 3;

    // The version of the tables; 0 when the database has none of ours, -1
    // when it cannot be read (error says why).
    static int version(QSqlDatabase &db, QString *error);
    // Makes the tables in a database without them, or moves older ones on.
    // *report tells what was done; false with the reason.
    static bool initialize(QSqlDatabase &db, QString *report);
    // Whether this role may change the 计算书, or only read it.
    static bool writable(QSqlDatabase &db);
};
