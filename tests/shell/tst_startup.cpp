// Start-up: Qt's own Chinese texts for the standard buttons, wherever the
// translation files are found, and a quiet run without them.

#include "modalcloser.h"
#include "startup.h"

#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void standardButtons_data();
    void standardButtons();

private:
    // Holds the translator installed by the current row, or null when installTranslations returned
    // none. cleanup removes and deletes it so that each row starts without one.
    QTranslator *m_translator = nullptr;
};

void TestStartup::initTestCase()
{
    // The Chinese texts must not depend on the system's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Rows that include Qt's translation folder depend on Qt's own zh_CN base catalogue being
    // there and on qtTranslationFolders listing that folder.
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    QVERIFY(QFile::exists(qtFolder + QStringLiteral("/qtbase_zh_CN.qm")));
    QVERIFY(qtTranslationFolders().contains(qtFolder));
}

void TestStartup::cleanup()
{
    QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
    m_translator = nullptr;
}

void TestStartup::standardButtons_data()
{
    // A folder the way the Windows deployment fills it, searched before Qt's.
    QTest::addColumn<QString>("deployedFile");
    QTest::addColumn<bool>("deployedDamaged");
    QTest::addColumn<bool>("deployedFolderExists");
    QTest::addColumn<bool>("withQtFolder");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");

    const QString ok = QStringLiteral("确定"), cancel = QStringLiteral("取消");
    const QString okEn = QStringLiteral("OK"), cancelEn = QStringLiteral("Cancel");
    // In the first two rows the deployed folder is missing or empty, so the search goes on to Qt's
    // folder, which supplies the Chinese texts.
    QTest::newRow("missing folder, then Qt's")
        << QString() << false << false << true << ok << cancel;
    QTest::newRow("empty folder, then Qt's") << QString() << false << true << true << ok << cancel;
    // The file deployed under the merged name is a copy of Qt's module catalogue, so only its name
    // differs from the next row.
    QTest::newRow("merged file deployed")
        << QStringLiteral("qt_zh_CN.qm") << false << true << false << ok << cancel;
    QTest::newRow("module file deployed")
        << QStringLiteral("qtbase_zh_CN.qm") << false << true << false << ok << cancel;
    // With no usable catalogue anywhere, the English texts remain and no translator is returned.
    QTest::newRow("no files") << QString() << false << true << false << okEn << cancelEn;
    QTest::newRow("no folder") << QString() << false << false << false << okEn << cancelEn;
    // A file that is not a catalogue counts as absent: the English texts remain and the translator
    // is null.
    QTest::newRow("damaged file") << QStringLiteral("qtbase_zh_CN.qm") << true << true << false
                                  << okEn << cancelEn;
}

void TestStartup::standardButtons()
{
    QFETCH(QString, deployedFile);
    QFETCH(bool, deployedDamaged);
    QFETCH(bool, deployedFolderExists);
    QFETCH(bool, withQtFolder);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // A missing folder is a path below the temporary folder that is never created.
    const QString deployed =
        deployedFolderExists ? dir.path() : dir.filePath(QStringLiteral("missing"));
    if (!deployedFile.isEmpty()) {
        QFile file(dir.filePath(deployedFile));
        if (deployedDamaged)
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a catalogue") > 0);
        else
            QVERIFY(QFile::copy(qtFolder + QStringLiteral("/qtbase_zh_CN.qm"), file.fileName()));
    }
    QStringList folders{deployed};
    if (withQtFolder)
        folders << qtFolder;

    m_translator = installTranslations(*qApp, folders);

    // A translator is returned exactly when Chinese is expected, and the rows mark that case by an
    // ok text other than "OK".
    QCOMPARE(m_translator != nullptr, ok != QLatin1String("OK"));
    // Looks up the OK text directly through the installed translators in the QPlatformTheme
    // context.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), ok);
    // A message box still shows, answers and closes, in whichever language.
    ModalCloser closer;
    // The default button is Cancel, yet the result is Ok, because ModalCloser clicks the box's
    // first button.
    QCOMPARE(QMessageBox::question(nullptr, QStringLiteral("提示"), QStringLiteral("继续？"),
                                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel),
             QMessageBox::Ok);
    QCOMPARE(closer.seen().size(), 1);
    // The button texts, read in the box's own order, show that the expected language reaches a
    // real message box.
    QCOMPARE(closer.seen()[0].buttons, (QStringList{ok, cancel}));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
