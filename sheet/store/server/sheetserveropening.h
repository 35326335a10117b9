#pragma once

#include "sheet/store/core/sheetstorecontext.h"
#include "sheet/store/server/sheetserversession.h"

class QSqlError;

// Opening the store on a server: nothing is created or moved there. A server
// that cannot be reached leaves the store closed, and the next use tries it
// again, at most once a second; a role that may only read opens it as a
// read-only folder does, and says so.
class SheetServerOpening
{
public:
    SheetServerOpening(SheetStoreContext &context, SheetServerSession &session)
        : m_context(context), m_session(session)
    {
    }

    void open(bool forReading);
    // The next open() tries at once (a password was typed).
    void tryNow() { m_lastTry = 0; }

private:
    QString serverError(const QSqlError &error);
    static QString sentence(const QString &libpqText);

    SheetStoreContext &m_context;
    SheetServerSession &m_session;
    qint64 m_lastTry = 0; // ms since 1970; 0: try at once
    bool m_tried = false; // opened or failed once: a later opening is a coming back
};
