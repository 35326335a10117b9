// Unpacks the Debian package into a temporary folder and starts the programs
// installed from it on a private X server.

#include "xsession.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestPackageEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void installedProgramStarts_data();
    void installedProgramStarts();

private:
    // Root of the unpacked package; the folder is removed together with the test object.
    QTemporaryDir m_root;
    QScopedPointer<XSession> m_x;
};

void TestPackageEndToEnd::initTestCase()
{
    QVERIFY(m_root.isValid());
    // QDir::Time sorts newest first, so the most recently built package is the one used.
    const QStringList debs =
        QDir(QStringLiteral(PACKAGE_DIR))
            .entryList({QStringLiteral(PACKAGE_NAME "_*.deb")}, QDir::Files, QDir::Time);
    QVERIFY2(!debs.isEmpty(), "no package was built");
    const QString deb = QDir(QStringLiteral(PACKAGE_DIR)).filePath(debs.first());
    // Extracts the package's files only, without installing it or running its scripts; exit status
    // 0 means they were written.
    QCOMPARE(
        QProcess::execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, m_root.path()}),
        0);
    // One X server serves every row of both test functions.
    m_x.reset(new XSession);
    QVERIFY2(m_x->isRunning(), qPrintable(m_x->errorText()));
}

void TestPackageEndToEnd::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    // Five files per program, named after an application id made of APP_ID_PREFIX, a dot and the
    // program name.
    for (const char *app : {"Pilecalc", "Insulcoat"}) {
        const QString id = QStringLiteral(APP_ID_PREFIX ".") + QLatin1String(app);
        QTest::addRow("%s program", app) << QStringLiteral("usr/bin/") + QLatin1String(app);
        QTest::addRow("%s desktop entry", app) << "usr/share/applications/" + id + ".desktop";
        QTest::addRow("%s metadata", app) << "usr/share/metainfo/" + id + ".metainfo.xml";
        QTest::addRow("%s scalable icon", app)
            << "usr/share/icons/hicolor/scalable/apps/" + id + ".svg";
        QTest::addRow("%s 48 pixel icon", app)
            << "usr/share/icons/hicolor/48x48/apps/" + id + ".png";
    }
    // The print library, where the installed programs look for it on the first 打印….
    QTest::newRow("print library") << QStringLiteral("usr/" PRINT_LIBRARY);
}

void TestPackageEndToEnd::installedFiles()
{
    QFETCH(QString, path);
    // The row's path is the failure message.
    QVERIFY2(QFileInfo::exists(m_root.filePath(path)), qPrintable(path));
}

void TestPackageEndToEnd::installedProgramStarts_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("Pilecalc") << "Pilecalc" << QStringLiteral("桩基础");
    QTest::newRow("Insulcoat") << "Insulcoat" << QStringLiteral("Insulcoat");
}

void TestPackageEndToEnd::installedProgramStarts()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    // Starts the program from the unpacked tree, not from PATH, so the packaged binary is the one
    // that runs.
    AppProcess app(*m_x, m_root.filePath(QStringLiteral("usr/bin/") + program));
    QVERIFY(app.started());
    const QString id = m_x->waitForWindow(title);
    QVERIFY2(!id.isEmpty(), "the installed program showed no window");
    // The window found by its title opens at the same 442×460 size that the in-process tests
    // expect.
    QCOMPARE(m_x->windowGeometry(id).size(), QSize(442, 460));
}

QTEST_GUILESS_MAIN(TestPackageEndToEnd)
#include "tst_package_e2e.moc"
