// Where the 计算书 window looks for its print library: only the folders it is
// given, by full path, never the current directory; a miss names the file.

#include "sheetprintlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestSheetPrintLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void load_data();
    void load();
    void foldersAreAbsolute();

private:
    QTemporaryDir m_empty;
};

void TestSheetPrintLibrary::initTestCase()
{
    QVERIFY(m_empty.isValid());
    // The build puts the library beside the programs and the tests.
    QVERIFY2(QFileInfo::exists(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                               SheetPrintLibrary::fileName()),
             qPrintable(SheetPrintLibrary::fileName()));
}

void TestSheetPrintLibrary::load_data()
{
    // Folders by role: "program" is where the library is, "empty" holds nothing.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("fromProgramFolder"); // the current directory while loading
    QTest::addColumn<bool>("loads");

    QTest::newRow("beside the program") << QStringList{"program"} << false << true;
    QTest::newRow("after a folder without it") << QStringList{"empty", "program"} << false << true;
    QTest::newRow("not in the folders given") << QStringList{"empty"} << false << false;
    QTest::newRow("current directory not searched") << QStringList{"empty"} << true << false;
    QTest::newRow("relative folder refused") << QStringList{"."} << true << false;
}

void TestSheetPrintLibrary::load()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, fromProgramFolder);
    QFETCH(bool, loads);

    for (QString &folder : folders) {
        if (folder == QLatin1String("program"))
            folder = QCoreApplication::applicationDirPath();
        else if (folder == QLatin1String("empty"))
            folder = m_empty.path();
    }
    const QString before = QDir::currentPath();
    if (fromProgramFolder)
        QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    QString error;
    const SheetPrintPreview preview = SheetPrintLibrary::load(folders, &error);
    QDir::setCurrent(before);

    QCOMPARE(preview != nullptr, loads);
    if (!loads)
        QVERIFY2(error.contains(SheetPrintLibrary::fileName()), qPrintable(error));
}

void TestSheetPrintLibrary::foldersAreAbsolute()
{
    const QStringList folders = SheetPrintLibrary::folders();
    QVERIFY(!folders.isEmpty());
    QCOMPARE(folders.constFirst(), QCoreApplication::applicationDirPath());
    for (const QString &folder : folders)
        QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
}

QTEST_MAIN(TestSheetPrintLibrary)
#include "tst_sheetprintlibrary.moc"
