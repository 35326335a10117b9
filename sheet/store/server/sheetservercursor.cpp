/*
 * Runs one statement on the server through libpq itself, beneath a QPSQL connection: the
 * constructor turns :name parameters into $n slots, bind() fills them as text, and the first
 * next() or execute() sends everything in one execParams call. Columns are read straight from the
 * result, which the cursor owns and clears.
 */
#include "sheet/store/server/sheetservercursor.h"

#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/server/pqlibrary.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <charconv>

namespace {

const PqLibrary *pq()
{
    return PqLibrary::instance();
}

} // namespace

PGconn *SheetServerCursor::handleOf(const QSqlDatabase &db)
{
    // Only QPSQL hands out its handle as a PGconn*; the type-name check keeps the cast below from
    // reading another driver's handle.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0 || !pq())
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// Marked executed so execute() sends nothing; these rows are cleared by this cursor's destructor.
SheetServerCursor::SheetServerCursor(pg_result *rows) : m_result(rows), m_executed(true) {}

SheetServerCursor::SheetServerCursor(const QSqlDatabase &db, const QString &sql)
    : m_server(handleOf(db))
{
    if (!m_server)
        return;
    // Named parameters become the server's numbered ones.
    QString numbered = SheetSql::serverDialect(sql);
    static const QRegularExpression parameter(QStringLiteral(":([a-z]+)"));
    QRegularExpressionMatch match;
    int from = 0;
    // Example: "a = :id OR b = :id AND c = :kind" becomes "a = $1 OR b = $1 AND c = $2"; a
    // repeated name reuses its slot, and the search resumes past the replacement.
    while ((match = parameter.match(numbered, from)).hasMatch()) {
        const QByteArray name = ':' + match.captured(1).toLatin1();
        int index = m_names.indexOf(name);
        if (index < 0) {
            m_names << name;
            m_values << QByteArray();
            index = m_names.size() - 1;
        }
        const QString replacement = QLatin1Char('$') + QString::number(index + 1);
        numbered.replace(match.capturedStart(), match.capturedLength(), replacement);
        from = match.capturedStart() + replacement.size();
    }
    m_sql = numbered.toUtf8();
}

SheetServerCursor::~SheetServerCursor()
{
    if (m_result)
        pq()->clear(m_result);
}

void SheetServerCursor::bind(const char *name, qint64 value)
{
    const int at = m_names.indexOf(QByteArray(name));
    // Names the statement lacks are ignored; the number goes as decimal text for the server to
    // convert.
    if (at >= 0)
        m_values[at] = QByteArray::number(value);
}

bool SheetServerCursor::execute()
{
    // Later calls report the first run without resending; a cursor with no connection answers
    // false unless it was given rows.
    if (!m_server || m_executed)
        return !failed() && m_result;
    m_executed = true;
    QVector<const char *> values;
    for (const QByteArray &value : qAsConst(m_values))
        values << value.constData();
    m_result = pq()->execParams(m_server, m_sql.constData(), values.size(), nullptr,
                                values.constData(), nullptr, nullptr, 0);
    if (pq()->resultStatus(m_result) != PGRES_TUPLES_OK) {
        setError(-1, QString::fromUtf8(pq()->errorMessage(m_server)).trimmed());
        return false;
    }
    return true;
}

int SheetServerCursor::rowCount() const
{
    return m_result ? pq()->ntuples(m_result) : -1;
}

bool SheetServerCursor::next()
{
    if (!execute())
        return false;
    // m_row starts at -1, so the first call lands on row 0.
    return ++m_row < pq()->ntuples(m_result);
}

const char *SheetServerCursor::value(int column) const
{
    return pq()->getisnull(m_result, m_row, column) ? nullptr
                                                    : pq()->getvalue(m_result, m_row, column);
}

// A server's text of a number; 0 for NULL.
template <class Number> Number SheetServerCursor::number(int column) const
{
    const char *text = value(column);
    Number parsed = 0;
    // Bounded by the value's length; text that is not a number leaves parsed at 0.
    if (text)
        std::from_chars(text, text + pq()->getlength(m_result, m_row, column), parsed);
    return parsed;
}

qint64 SheetServerCursor::integer(int column) const
{
    return number<qint64>(column);
}

// The server writes a double in its shortest exact form, which from_chars
// reads back to the same bits, and without the locale, which may use a
// decimal comma.
double SheetServerCursor::real(int column) const
{
    return number<double>(column);
}

QString SheetServerCursor::text(int column) const
{
    const char *text = value(column);
    return text ? QString::fromUtf8(text, pq()->getlength(m_result, m_row, column)) : QString();
}

QByteArray SheetServerCursor::rawText(int column) const
{
    const char *bytes = value(column);
    // No copy: the bytes stay valid only as long as this cursor's result.
    return bytes ? QByteArray::fromRawData(bytes, pq()->getlength(m_result, m_row, column))
                 : QByteArray();
}
