#pragma once

#include "sheet/store/sheetstorecontext.h"

class QSqlError;

// Opening the store on a server: nothing is created or moved there. A server
// that cannot be reached leaves the store closed, and the next use tries it
// again, at most once a second; a role that may only read opens it as a
// read-only folder does, and says so.
class SheetServerOpening
{
public:
    explicit SheetServerOpening(SheetStoreContext &context) : m_context(context) {}

    void open(bool forReading);
    // The next open() tries at once (a password was typed).
    void tryNow() { m_lastTry = 0; }

private:
    QString serverError(const QSqlError &error);
    static QString sentence(const QString &libpqText);

    SheetStoreContext &m_context;
    qint64 m_lastTry = 0; // ms since 1970; 0: try at once
    bool m_tried = false; // opened or failed once: a later opening is a coming back
};
