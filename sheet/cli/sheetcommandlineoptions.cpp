#include "sheet/cli/sheetcommandlineoptions.h"

#include <QFile>
#include <QStringList>
#include <QVector>

namespace {

const char ExportOption[] = "--export-sheet";
const char ProjectOption[] = "--project";
const char ServerOption[] = "--sheet-server";
const char InitServerOption[] = "--init-server";
const char CopyOption[] = "--copy-project";
const char ToServerOption[] = "--to-server";
const char FromServerOption[] = "--from-server";

// The options QApplication takes from the arguments when the window opens
// (those of the X11 platform among them), with one dash or two.
struct QtOption
{
    const char *name;
    bool takesValue;
    bool takesEquals; // also written -name=value
};

const QtOption QtOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, true},
    {"qwindowgeometry", true, false},
    {"qwindowtitle", true, false},
    {"qwindowicon", true, false},
    {"session", true, false},
    {"style", true, true},
    {"stylesheet", true, true},
    {"display", true, false},
    {"geometry", true, false},
    {"title", true, false},
    {"icon", true, false},
    {"name", true, false},
    {"reverse", false, false},
    {"widgetcount", false, false},
    {"testability", false, false},
};

const QtOption *qtOption(const QByteArray &arg, bool *withEquals)
{
    QByteArray name = arg.mid(arg.startsWith("--") ? 2 : 1);
    const int equals = name.indexOf('=');
    *withEquals = equals >= 0;
    if (equals >= 0)
        name.truncate(equals);
    for (const QtOption &option : QtOptions) {
        if (name == option.name && (!*withEquals || option.takesEquals))
            return &option;
    }
    return nullptr;
}

QString quoted(const QByteArray &arg)
{
    return SheetCommandLineOptions::oneLine(QFile::decodeName(arg));
}

// Reads the arguments in order; the first usage error stops it.
class Reader
{
public:
    Reader(int argc, char *argv[], SheetCommandLineOptions &options)
        : m_argc(argc), m_argv(argv), m_options(options)
    {
    }

    void read()
    {
        for (m_at = 1; m_at < m_argc && m_options.error.isEmpty(); ++m_at)
            take(QByteArray(m_argv[m_at]));
        // Without an option of the command line the arguments are the
        // window's, which ignores what it does not know; beside one, the
        // command line acts on nothing it does not understand.
        if (!m_given.isEmpty())
            fail(m_ignored);
        if (m_options.error.isEmpty())
            checkTogether();
    }

private:
    void take(const QByteArray &arg)
    {
        if (m_optionsEnded || !arg.startsWith('-') || arg == "-") {
            argument(arg);
        } else if (arg == "--") {
            m_optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            flag(arg, &m_options.help);
        } else if (arg == "--version" || arg == "-v") {
            flag(arg, &m_options.version);
        } else if (arg == "--list-projects") {
            flag(arg, &m_options.listProjects);
        } else if (isOption(arg, ExportOption)) {
            flag(ExportOption, &m_options.exportWanted);
            // A following argument that looks like an option ("-platform")
            // is a forgotten value, as a file needs its extension; a file
            // named "-v.csv" is taken.
            value(arg, ExportOption, &m_options.target, [](const QByteArray &next) {
                return !next.startsWith('-') || (next != "--" && next.contains('.'));
            });
        } else if (isOption(arg, ProjectOption)) {
            flag(ProjectOption, &m_options.projectWanted);
            // A name is whatever follows ("-1号楼"), unless the options end.
            value(arg, ProjectOption, &m_options.project,
                  [](const QByteArray &next) { return next != "--"; });
        } else if (arg == InitServerOption) {
            flag(arg, &m_options.initServer);
        } else if (isOption(arg, ServerOption)) {
            named(arg, ServerOption, &m_options.serverWanted, &m_options.server);
        } else if (isOption(arg, CopyOption)) {
            named(arg, CopyOption, &m_options.copyWanted, &m_options.copyProject);
        } else if (isOption(arg, ToServerOption)) {
            named(arg, ToServerOption, &m_options.toServerWanted, &m_options.toServer);
        } else if (isOption(arg, FromServerOption)) {
            named(arg, FromServerOption, &m_options.fromServerWanted, &m_options.fromServer);
        } else {
            qtArgument(arg);
        }
    }

    // An option whose value is whatever follows, unless the options end.
    void named(const QByteArray &arg, const char *option, bool *given, QString *text)
    {
        flag(option, given);
        value(arg, option, text, [](const QByteArray &next) { return next != "--"; });
    }

    static bool isOption(const QByteArray &arg, const char *option)
    {
        return arg == option || arg.startsWith(QByteArray(option) + '=');
    }

    void flag(const QByteArray &spelling, bool *given)
    {
        if (*given) {
            fail(QStringLiteral("%1 重复给出 (%1 given twice)").arg(quoted(spelling)));
            return;
        }
        *given = true;
        m_given << QString::fromLatin1(spelling);
    }

    template <typename Takes>
    void value(const QByteArray &arg, const char *option, QString *value, Takes takes)
    {
        const int equals = int(qstrlen(option));
        if (arg.size() > equals) {
            *value = QFile::decodeName(arg.mid(equals + 1));
        } else if (m_at + 1 < m_argc && takes(QByteArray(m_argv[m_at + 1]))) {
            *value = QFile::decodeName(m_argv[++m_at]);
        }
    }

    void qtArgument(const QByteArray &arg)
    {
        bool withEquals = false;
        const QtOption *option = qtOption(arg, &withEquals);
        if (!option) {
            const QString unknown =
                QStringLiteral("未知选项 %1 (unknown option %1; --help lists the options)")
                    .arg(quoted(arg));
            // A script with a misspelt option must end, not wait on a window.
            if (looksLikeOurs(arg))
                fail(unknown);
            else
                ignore(unknown);
        } else if (option->takesValue && !withEquals) {
            if (m_at + 1 < m_argc)
                ++m_at;
            else
                fail(QStringLiteral("%1 后面缺少值 (missing value after %1)").arg(quoted(arg)));
        }
    }

    // The file of --export-sheet may follow "--"; nothing else takes an argument.
    void argument(const QByteArray &arg)
    {
        if (m_optionsEnded && m_options.exportWanted && m_options.target.isEmpty() &&
            !m_fileAfterDashes) {
            m_options.target = QFile::decodeName(arg);
            m_fileAfterDashes = true;
            return;
        }
        ignore(QStringLiteral("多余的参数 %1 (unexpected argument %1)").arg(quoted(arg)));
    }

    void ignore(const QString &message)
    {
        if (m_ignored.isEmpty())
            m_ignored = message;
    }

    // Within two letters of one of the command line's own option names.
    static bool looksLikeOurs(const QByteArray &arg)
    {
        QByteArray name = arg.left(arg.indexOf('=') < 0 ? arg.size() : arg.indexOf('='));
        while (name.startsWith('-'))
            name.remove(0, 1);
        if (name.size() < 4)
            return false;
        for (const char *ours :
             {"export-sheet", "list-projects", "project", "help", "version", "sheet-server",
              "init-server", "copy-project", "to-server", "from-server"}) {
            if (editDistance(name, QByteArray(ours)) <= 2)
                return true;
        }
        return false;
    }

    static int editDistance(const QByteArray &a, const QByteArray &b)
    {
        QVector<int> row(b.size() + 1);
        for (int j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (int i = 1; i <= a.size(); ++i) {
            int diagonal = row[0];
            row[0] = i;
            for (int j = 1; j <= b.size(); ++j) {
                const int above = row[j];
                row[j] = qMin(qMin(row[j] + 1, row[j - 1] + 1),
                              diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1));
                diagonal = above;
            }
        }
        return row[b.size()];
    }

    // One thing at a time: help, the version, the list, or an export (of a project).
    void checkTogether()
    {
        QStringList given = m_given;
        if (m_options.exportWanted)
            given.removeAll(QString::fromLatin1(ProjectOption));
        // The server is where the others read, or, alone, the window's.
        if (m_options.exportWanted || m_options.listProjects || m_options.initServer ||
            given.size() == 1)
            given.removeAll(QString::fromLatin1(ServerOption));
        if (m_options.copyWanted) {
            given.removeAll(QString::fromLatin1(ToServerOption));
            given.removeAll(QString::fromLatin1(FromServerOption));
            if (m_options.toServerWanted && m_options.fromServerWanted)
                given << QString::fromLatin1(ToServerOption);
        }
        if (given.size() > 1)
            fail(QStringLiteral("%1 与 %2 不能同用 (%1 and %2 cannot be used together)")
                     .arg(given.at(0), given.at(1)));
    }

    void fail(const QString &message)
    {
        if (m_options.error.isEmpty())
            m_options.error = message;
    }

    int m_argc;
    char **m_argv;
    SheetCommandLineOptions &m_options;
    int m_at = 1;
    bool m_optionsEnded = false;
    bool m_fileAfterDashes = false;
    QStringList m_given; // the command line's own options, in order
    QString m_ignored;   // the first argument the window would ignore
};

} // namespace

SheetCommandLineOptions SheetCommandLineOptions::parse(int argc, char *argv[])
{
    SheetCommandLineOptions options;
    Reader(argc, argv, options).read();
    return options;
}

bool SheetCommandLineOptions::opensWindow() const
{
    return error.isEmpty() && !help && !version && !listProjects && !exportWanted &&
           !projectWanted && !initServer && !copyWanted && !toServerWanted && !fromServerWanted;
}

QString SheetCommandLineOptions::oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\'))
            line += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            line += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            line += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            line += QStringLiteral("\\r");
        else if (code < 0x20 || code == 0x7f)
            line += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        // C1 controls and the line and paragraph separators break lines too.
        else if ((code >= 0x80 && code < 0xa0) || code == 0x2028 || code == 0x2029)
            line += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}
