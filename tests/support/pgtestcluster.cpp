/*
 * Runs a throwaway PostgreSQL server for tests by driving the initdb, pg_ctl and psql programs as
 * child processes. start runs findTools and createCluster once, then startServer, then
 * createRolesAndDatabase once. The flags m_initialized, m_running and m_provisioned record which
 * steps are done, so stop, restart and a later start reuse the same cluster. Everything lives in
 * one temporary folder below /tmp: the data folder, the socket folder, the server log and the
 * password files. That folder is held by m_dir, and the destructor stops a server still running.
 * Failures are reported through fail, which appends the tail of the server log to the caller's
 * error text.
 */
#include "pgtestcluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVersionNumber>

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The account that runuser switches to when the tests run as root.
const char *const ServerUser = "postgres";
// The default wait for pg_ctl, in milliseconds; psql calls use their own 30-second limit.
const int ToolTimeoutMs = 60000;

// Asks the kernel for a port nobody holds right now. Another process may
// take it before the server binds; a test then fails with the log saying so.
int freeTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString findTool(const QString &binDir, const QString &name)
{
    // An executable found in binDir wins; otherwise the search falls back to PATH, and an empty
    // string means neither has the tool.
    if (!binDir.isEmpty()) {
        const QFileInfo inBinDir(binDir + QLatin1Char('/') + name);
        if (inBinDir.isFile() && inBinDir.isExecutable())
            return inBinDir.filePath();
    }
    return QStandardPaths::findExecutable(name);
}

// Debian keeps the server programs off PATH, one folder per major version.
QString newestServerBinDir()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorting by version number rather than text puts "9.6" before "16", where plain text order
    // would put "16" first.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) < QVersionNumber::fromString(b);
    });
    // The newest version comes first, and the first version with a bin folder wins; with none, the
    // result is empty and findTool uses PATH alone.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = root.filePath(*it + QStringLiteral("/bin"));
        if (QFileInfo(bin).isDir())
            return bin;
    }
    return QString();
}

// Connection-string values are quoted only when they must be, so that the
// usual string reads as plain key=value pairs.
QString quoted(const QString &value)
{
    // The + requires at least one character, so an empty value is quoted as ''. For example,
    // "/tmp/pgt-ab/s" stays bare, while "my db" becomes 'my db'.
    static const QRegularExpression plain(QStringLiteral("^[^\\s'\\\\]+$"));
    if (plain.match(value).hasMatch())
        return value;
    QString escaped = value;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString connectionString(const QString &host, int port, const QString &database,
                         const QString &user)
{
    return QStringLiteral("host=") + quoted(host) + QStringLiteral(" port=") +
           QString::number(port) + QStringLiteral(" dbname=") + quoted(database) +
           QStringLiteral(" user=") + quoted(user);
}

// Escapes a field of a password file line, where a colon separates fields: "a:b" becomes "a\:b".
// Backslashes go first for the same reason as in quoted.
QString passFileField(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return escaped;
}

} // namespace

PgTestCluster::PgTestCluster() = default;

PgTestCluster::~PgTestCluster()
{
    // stop returns true when nothing runs, so the forced stop below happens only after a failed
    // stop.
    if (m_running && !stop()) {
        // A server left behind would hold the folder and a port until reboot.
        runTool(m_pgCtl,
                {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("immediate"),
                 QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("10"),
                 QStringLiteral("stop")},
                20000, true);
    }
}

// Only takes effect before the cluster exists, because createCluster writes the listen address and
// port into the server's configuration.
void PgTestCluster::setTcp(bool tcp)
{
    if (!m_initialized)
        m_tcp = tcp;
}

bool PgTestCluster::start(QString *error)
{
    // Calling start while running does nothing and reports success.
    if (m_running)
        return true;
    // Finding the tools and creating the cluster happen only once; a later start reuses the same
    // data folder.
    if (!m_initialized && !(findTools(error) && createCluster(error)))
        return false;
    if (!startServer(error))
        return false;
    // Provisioning runs once. If it fails, the server is stopped and m_provisioned stays false, so
    // the next start tries again on the same cluster.
    if (!m_provisioned) {
        if (!createRolesAndDatabase(error)) {
            stop();
            return false;
        }
        m_provisioned = true;
    }
    return true;
}

bool PgTestCluster::stop()
{
    if (!m_running)
        return true;
    const Result result = runTool(
        m_pgCtl,
        {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"),
         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("stop")},
        ToolTimeoutMs, true);
    // On failure m_running stays true, so the destructor will still try an immediate stop.
    if (!result.ok) {
        m_lastError = result.errors + result.output;
        return false;
    }
    m_running = false;
    return true;
}

bool PgTestCluster::restart(QString *error)
{
    // When stop fails, restart reports it and does not attempt a start.
    if (!stop())
        return fail(error, QStringLiteral("pg_ctl stop failed: ") + m_lastError);
    return start(error);
}

bool PgTestCluster::isRunning() const
{
    if (!m_running)
        return false;
    // The flag alone would miss a server that died under the test.
    QFile pidFile(dataDir() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    // The first line of postmaster.pid is the server's process id. Signal 0 only probes for the
    // process, and EPERM means it exists under another user, as when the server runs as postgres.
    const pid_t pid = pidFile.readLine().trimmed().toInt();
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

QString PgTestCluster::socketDir() const
{
    // Empty until createCluster has made the temporary folder.
    return m_dir ? m_dir->path() + QStringLiteral("/s") : QString();
}

int PgTestCluster::port() const
{
    return m_port;
}

QString PgTestCluster::conninfo(const QString &user, const QString &database) const
{
    // TCP mode connects to loopback; otherwise the host is the socket folder's path, which libpq
    // takes as a Unix socket folder.
    return connectionString(m_tcp ? QStringLiteral("127.0.0.1") : socketDir(), m_port, database,
                            user);
}

QString PgTestCluster::psql(const QString &sql, bool *ok, const QString &user) const
{
    // Runs on the calcsheet database that createRolesAndDatabase creates.
    return psqlOn(QStringLiteral("calcsheet"), sql, ok, user);
}

QString PgTestCluster::lastError() const
{
    return m_lastError;
}

QString PgTestCluster::writePassFile(const QString &user, const QString &password) const
{
    if (!m_dir)
        return QString();
    // One file per user, named after that user, inside the cluster folder.
    const QString path = m_dir->path() + QStringLiteral("/pgpass-") + user;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // libpq ignores a password file that others may read.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The three asterisks match any host, port and database, so only the user and password fields
    // matter.
    file.write(
        QStringLiteral("*:*:*:%1:%2\n").arg(passFileField(user), passFileField(password)).toUtf8());
    // The path is returned only when the write raised no error; otherwise the result is empty.
    return file.error() == QFileDevice::NoError ? path : QString();
}

QString PgTestCluster::logTail(int lines) const
{
    QFile log(logFile());
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QStringList all = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // The log ends with a newline, so the last piece of the split is empty and one extra piece is
    // taken. For example, five lines split into six pieces, and lines = 2 keeps pieces 3 to 5;
    // trimmed then drops the empty end.
    return all.mid(std::max(0, all.size() - lines - 1)).join(QLatin1Char('\n')).trimmed();
}

bool PgTestCluster::mustRun()
{
    // True when CI is set to anything non-empty or CALCSHEET_SERVER_TESTS is exactly "1".
    return !qEnvironmentVariableIsEmpty("CI") ||
           qEnvironmentVariable("CALCSHEET_SERVER_TESTS") == QLatin1String("1");
}

PgTestCluster::Result PgTestCluster::runTool(const QString &tool, const QStringList &args,
                                             int timeoutMs, bool asServerUser) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings meant for some other server must not reach this one.
    for (const char *name :
         {"PGDATA", "PGHOST", "PGHOSTADDR", "PGPORT", "PGDATABASE", "PGUSER", "PGSERVICE"})
        env.remove(QLatin1String(name));
    // English messages, so that tests may look for words in them.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    // The server user may not be allowed into the test's own folder.
    process.setWorkingDirectory(m_dir ? m_dir->path() : QDir::rootPath());
    // runuser is used only when the call asks for the server user and the process runs as root.
    if (asServerUser && m_asPostgresUser) {
        process.setProgram(QStringLiteral("runuser"));
        process.setArguments(QStringList{QStringLiteral("-u"), QLatin1String(ServerUser),
                                         QStringLiteral("--"), tool} +
                             args);
    } else {
        process.setProgram(tool);
        process.setArguments(args);
    }
    process.start();
    // Nothing is ever typed in: a password prompt must see end of input.
    process.closeWriteChannel();

    Result result;
    // A tool that does not start within 10 s leaves ok unset and its output empty.
    if (!process.waitForStarted(10000)) {
        result.errors = tool + QStringLiteral(" did not start: ") + process.errorString();
        return result;
    }
    const bool finished = process.waitForFinished(timeoutMs);
    // A hung tool is killed and given 5 s to exit before its output is read.
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    result.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // A timed-out tool returns before ok is set, whatever it printed.
    if (!finished) {
        result.errors += QStringLiteral("\n%1 did not finish within %2 s")
                             .arg(QFileInfo(tool).fileName())
                             .arg(timeoutMs / 1000);
        return result;
    }
    // Success needs both a normal exit and exit code 0.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

QString PgTestCluster::psqlOn(const QString &database, const QString &sql, bool *ok,
                              const QString &user) const
{
    // Always over the socket: only there does admin get in without a password.
    const Result result = runTool(m_psql,
                                  {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-t"),
                                   QStringLiteral("-A"), QStringLiteral("-w"), QStringLiteral("-v"),
                                   QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                                   socketConninfo(user, database), QStringLiteral("-c"), sql},
                                  30000, false);
    // Cleared on success, so lastError describes only the latest call.
    m_lastError = result.ok ? QString() : result.errors;
    if (ok)
        *ok = result.ok;
    // On failure the error text is returned in place of the output.
    return result.ok ? result.output : result.errors;
}

bool PgTestCluster::findTools(QString *error)
{
    // binDir may be empty, in which case each tool is looked up on PATH.
    const QString binDir = newestServerBinDir();
    m_initdb = findTool(binDir, QStringLiteral("initdb"));
    m_pgCtl = findTool(binDir, QStringLiteral("pg_ctl"));
    m_psql = findTool(binDir, QStringLiteral("psql"));
    QStringList missing;
    if (m_initdb.isEmpty())
        missing << QStringLiteral("initdb");
    if (m_pgCtl.isEmpty())
        missing << QStringLiteral("pg_ctl");
    if (m_psql.isEmpty())
        missing << QStringLiteral("psql");
    if (!missing.isEmpty())
        return fail(error, missing.join(QStringLiteral(", ")) +
                               QStringLiteral(" not found in /usr/lib/postgresql/*/bin or on "
                                              "PATH; install the postgresql package"));

    // initdb and the server refuse to run as root.
    m_asPostgresUser = ::geteuid() == 0;
    // As root, the server programs run through runuser, so it must exist.
    if (m_asPostgresUser && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        return fail(error, QStringLiteral("running as root, but runuser is missing to run the "
                                          "server as the postgres user"));
    return true;
}

bool PgTestCluster::createCluster(QString *error)
{
    // Socket paths may hold some 107 bytes; a long TMPDIR would not leave room.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/pgt-XXXXXX"));
    if (!m_dir->isValid())
        return fail(error,
                    QStringLiteral("cannot create a folder below /tmp: ") + m_dir->errorString());
    const QString root = m_dir->path();
    // The socket folder is the short "s" below the root, which keeps the socket path short.
    if (!QDir().mkdir(socketDir()))
        return fail(error, QStringLiteral("cannot create ") + socketDir());

    // The server, running as postgres, must own the root and socket folders to create its data
    // folder and socket in them.
    if (m_asPostgresUser) {
        const passwd *account = ::getpwnam(ServerUser);
        if (!account)
            return fail(error, QStringLiteral("running as root, but there is no postgres user "
                                              "to run the server as"));
        for (const QString &path : {root, socketDir()}) {
            if (::chown(QFile::encodeName(path).constData(), account->pw_uid, account->pw_gid) != 0)
                return fail(error, QStringLiteral("cannot hand %1 to the postgres user: %2")
                                       .arg(path, QString::fromLocal8Bit(strerror(errno))));
        }
    }
    // psql and the store under test may run as another user than the server.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther);
    // The socket folder is open to all users, so clients running as any user can reach the socket.
    QFile::setPermissions(
        socketDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);

    // admin becomes the superuser and is trusted on the local socket, which psqlOn relies on.
    const QStringList common{QStringLiteral("-D"), dataDir(), QStringLiteral("--username=admin"),
                             QStringLiteral("--auth-local=trust"),
                             QStringLiteral("--encoding=UTF8"),
                             // A throwaway cluster needs no flush to disk.
                             QStringLiteral("--no-sync")};
    Result init =
        runTool(m_initdb, common + QStringList{QStringLiteral("--locale=C.UTF-8")}, 120000, true);
    if (!init.ok) {
        // Not every system has the C.UTF-8 locale; initdb removed its folder.
        init = runTool(m_initdb, common + QStringList{QStringLiteral("--no-locale")}, 120000, true);
    }
    if (!init.ok)
        return fail(error, QStringLiteral("initdb failed:\n") + init.errors + QLatin1Char('\n') +
                               init.output);

    QFile hba(dataDir() + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hba.write("local all admin trust\n"
                  "local all all scram-sha-256\n"
                  "host all all 127.0.0.1/32 scram-sha-256\n") < 0)
        return fail(error, QStringLiteral("cannot write pg_hba.conf: ") + hba.errorString());
    hba.close();

    if (m_tcp) {
        // A port is chosen only in TCP mode.
        m_port = freeTcpPort();
        if (m_port <= 0)
            return fail(error, QStringLiteral("no free TCP port on 127.0.0.1"));
    }
    QFile conf(dataDir() + QStringLiteral("/postgresql.conf"));
    // The settings are appended so they override earlier entries, and the leading newline keeps
    // them off the file's last line. In socket mode the empty listen_addresses turns TCP off.
    const QString settings = QStringLiteral("\nlisten_addresses = '%1'\n"
                                            "unix_socket_directories = '%2'\n"
                                            "port = %3\n"
                                            "fsync = off\n"
                                            "max_connections = 50\n"
                                            "password_encryption = scram-sha-256\n")
                                 .arg(m_tcp ? QStringLiteral("127.0.0.1") : QString(), socketDir())
                                 .arg(m_port);
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Append) || conf.write(settings.toUtf8()) < 0)
        return fail(error, QStringLiteral("cannot write postgresql.conf: ") + conf.errorString());
    conf.close();

    // Set only after every step succeeds. After a failure the next start creates a fresh folder,
    // replacing m_dir.
    m_initialized = true;
    return true;
}

bool PgTestCluster::startServer(QString *error)
{
    // -l sends the server's output to the log that fail and logTail read; -w waits up to 30 s for
    // the server to accept connections.
    const Result result = runTool(m_pgCtl,
                                  {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile(),
                                   QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"),
                                   QStringLiteral("start")},
                                  ToolTimeoutMs, true);
    if (!result.ok) {
        // pg_ctl gives up waiting but leaves a slow server running.
        if (QFile::exists(dataDir() + QStringLiteral("/postmaster.pid"))) {
            runTool(m_pgCtl,
                    {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                     QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("-t"),
                     QStringLiteral("10"), QStringLiteral("stop")},
                    20000, true);
        }
        return fail(error, QStringLiteral("pg_ctl start failed:\n") + result.errors +
                               QLatin1Char('\n') + result.output);
    }
    m_running = true;
    return true;
}

bool PgTestCluster::createRolesAndDatabase(QString *error)
{
    // Connects to the postgres maintenance database, because calcsheet does not exist yet.
    const QString maintenance = QStringLiteral("postgres");
    bool ok = false;
    // CREATE DATABASE may not share a transaction, hence its own call.
    psqlOn(maintenance, QStringLiteral("CREATE DATABASE calcsheet OWNER admin"), &ok,
           QStringLiteral("admin"));
    if (!ok)
        return fail(error, QStringLiteral("cannot create the database: ") + m_lastError);
    // The three login roles receive only CONNECT on the database here.
    psqlOn(maintenance,
           QStringLiteral("CREATE ROLE writer LOGIN PASSWORD 'writer-secret';"
                          "CREATE ROLE colleague LOGIN PASSWORD 'colleague-secret';"
                          "CREATE ROLE reader LOGIN PASSWORD 'reader-secret';"
                          "GRANT CONNECT ON DATABASE calcsheet TO writer, colleague, reader;"),
           &ok, QStringLiteral("admin"));
    if (!ok)
        return fail(error, QStringLiteral("cannot create the roles: ") + m_lastError);
    return true;
}

bool PgTestCluster::fail(QString *error, const QString &message) const
{
    // A null error pointer still yields false; the message is simply dropped.
    if (error) {
        *error = message.trimmed();
        // The end of the server log is appended when it has anything, to show why the server
        // failed.
        const QString tail = logTail();
        if (!tail.isEmpty())
            *error +=
                QStringLiteral("\n--- server log (") + logFile() + QStringLiteral(") ---\n") + tail;
    }
    return false;
}

QString PgTestCluster::dataDir() const
{
    // The data folder and log file paths are empty until createCluster has made the temporary
    // folder.
    return m_dir ? m_dir->path() + QStringLiteral("/data") : QString();
}

QString PgTestCluster::logFile() const
{
    return m_dir ? m_dir->path() + QStringLiteral("/server.log") : QString();
}

QString PgTestCluster::socketConninfo(const QString &user, const QString &database) const
{
    // Always uses the socket, regardless of m_tcp.
    return connectionString(socketDir(), m_port, database, user);
}
