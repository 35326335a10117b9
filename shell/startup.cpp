#include "startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

const char *watchedProgram = nullptr;
QtMessageHandler previousHandler = nullptr;

void reportMissingDisplay(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt's words when no platform plugin could start, whichever the cause.
    if (type == QtFatalMsg && text.contains(QLatin1String("Qt platform plugin"))) {
        std::fprintf(stderr,
                     "%s: 需要图形界面显示 (no graphical display could be opened; is DISPLAY "
                     "set?)\n",
                     watchedProgram ? watchedProgram : "");
        std::fflush(stderr);
        // Qt would abort once this returns; nothing is set up yet that exit
        // handlers would need to tear down.
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

void watchForMissingDisplay(const char *programName)
{
    watchedProgram = programName;
    previousHandler = qInstallMessageHandler(&reportMissingDisplay);
}

void endDisplayWatch()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

QStringList qtTranslationFolders()
{
    QStringList folders;
#ifdef Q_OS_WIN
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#endif
    folders << QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    return folders;
}

QTranslator *installTranslations(QCoreApplication &app, const QStringList &folders)
{
    // Qt's folder holds one file per module; the Windows deployment merges the
    // modules into one "qt_" file.
    static const QString Names[] = {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qt_zh_CN")};
    auto *translator = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        for (const QString &name : Names) {
            if (translator->load(name, folder)) {
                QCoreApplication::installTranslator(translator);
                return translator;
            }
        }
    }
    delete translator;
    return nullptr;
}
