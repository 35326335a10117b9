#pragma once

#include <QStringList>

class QCoreApplication;
class QTranslator;

// Application attributes that must be set before the application object is
// built: high-DPI scaling (nothing changes at 100 %) and plain raster
// windows, since no widget of the programs draws with OpenGL and setting it
// up would double the start-up time and memory.
void prepareApplication();

// Without a display Qt aborts while building the application object, after
// a message about platform plugins that tells the user nothing. Between these
// two calls that one fatal message becomes a single line on stderr, naming
// the program, and exit status 1; every other message passes unchanged.
void watchForMissingDisplay(const char *programName);
void endDisplayWatch();

// Where Qt's translations live: Qt's own folder and, on Windows first, the
// "translations" folder the deployment puts beside the executable.
QStringList qtTranslationFolders();

// Loads Qt's own Chinese texts, so standard buttons read 确定 and 取消
// whatever the system's locale. Without the file the programs run on with
// English buttons. Returns the installed translator, or nullptr if none was
// found; the folders are a seam for tests.
QTranslator *installTranslations(QCoreApplication &app,
                                 const QStringList &folders = qtTranslationFolders());
