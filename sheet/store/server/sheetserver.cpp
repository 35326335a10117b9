#include "sheet/store/server/sheetserver.h"

#include <QSqlDatabase>
#include <QStringList>

#include "sheet/store/server/pqlibrary.h"

namespace {

// A server that cannot be reached is given up on after this, so that a
// window waiting on it stands still no longer.
const char DefaultConnectTimeout[] = "5";

QString quotedValue(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool isServiceName(const QString &text)
{
    return !text.contains(QLatin1Char('=')) && !text.contains(QLatin1String("://"));
}

} // namespace

SheetServer SheetServer::parse(const QString &text, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return SheetServer();
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fail(QStringLiteral("没有给出服务器 (no server given)"));
    const PqLibrary *pq = PqLibrary::instance();
    if (!pq)
        return fail(QStringLiteral("找不到 PostgreSQL 的客户端库 libpq (libpq is not installed)"));
    const QString libpqText =
        isServiceName(trimmed) ? QStringLiteral("service=") + quotedValue(trimmed) : trimmed;
    char *message = nullptr;
    PQconninfoOption *options = pq->conninfoParse(libpqText.toUtf8().constData(), &message);
    if (!options) {
        const QString why = message ? QString::fromUtf8(message).trimmed() : QString();
        pq->freemem(message);
        return fail(QStringLiteral("无法识别的服务器连接串 (%1)").arg(why));
    }
    SheetServer server;
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString keyword = QString::fromUtf8(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (keyword == QLatin1String("password")) {
            pq->conninfoFree(options);
            return fail(QStringLiteral("连接串中不能写密码：请用 libpq 的密码文件 (~/.pgpass)、"
                                       "服务文件，或在连接时输入 (no password in the string)"));
        }
        // The driver joins its options with ';', which a value cannot hold.
        if (value.contains(QLatin1Char(';'))) {
            pq->conninfoFree(options);
            return fail(QStringLiteral("连接参数 %1 的值不能含有分号 (;)").arg(keyword));
        }
        server.m_parameters.append({keyword, value});
    }
    pq->conninfoFree(options);
    auto has = [&server](const char *keyword) {
        for (const auto &parameter : qAsConst(server.m_parameters)) {
            if (parameter.first == QLatin1String(keyword))
                return true;
        }
        return false;
    };
    // libpq's own default is sslmode=prefer: TLS whenever the server offers
    // it; a string, a service or PGSSLMODE may ask for verify-full. A service
    // file may set the timeout too: the default goes only where nothing does.
    if (!has("connect_timeout") && !has("service"))
        server.m_parameters.append(
            {QStringLiteral("connect_timeout"), QString::fromLatin1(DefaultConnectTimeout)});
    if (!has("application_name"))
        server.m_parameters.append(
            {QStringLiteral("application_name"), QStringLiteral("calcsheet")});
    server.m_text = trimmed;
    return server;
}

QString SheetServer::displayName() const
{
    QString service;
    QString host;
    QString database;
    QString user;
    for (const auto &parameter : m_parameters) {
        if (parameter.first == QLatin1String("service"))
            service = parameter.second;
        else if (parameter.first == QLatin1String("host"))
            host = parameter.second;
        else if (parameter.first == QLatin1String("dbname"))
            database = parameter.second;
        else if (parameter.first == QLatin1String("user"))
            user = parameter.second;
    }
    if (!service.isEmpty())
        return service;
    QString name = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!user.isEmpty())
        name = user + QLatin1Char('@') + name;
    return database.isEmpty() ? name : name + QLatin1Char('/') + database;
}

QString SheetServer::connectionString() const
{
    QStringList parts;
    for (const auto &parameter : m_parameters)
        parts << parameter.first + QLatin1Char('=') + quotedValue(parameter.second);
    return parts.join(QLatin1Char(' '));
}

void SheetServer::configure(QSqlDatabase &db) const
{
    // Everything goes through the options, quoted as libpq reads them; the
    // driver adds nothing of its own when host, name and user are empty.
    QStringList options;
    for (const auto &parameter : m_parameters)
        options << parameter.first + QLatin1Char('=') + quotedValue(parameter.second);
    db.setHostName(QString());
    db.setDatabaseName(QString());
    db.setUserName(QString());
    db.setConnectOptions(options.join(QLatin1Char(';')));
}
