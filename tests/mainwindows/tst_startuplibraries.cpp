// What each program loads before the 计算书 prints or exports: its start-up
// must not link or map the libraries that only printing, the workbook and a
// server's 计算书 need; they are loaded on first use
// (sheetui/sheetprintlibrary.h, sheet/xlsxwriterlibrary.h, sheet/store/server/pqlibrary.h).

#include "xsession.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Each library's file name starts with one of these.
const QStringList &laterLibraries()
{
    static const QStringList names{
        QStringLiteral("libQt5PrintSupport"), QStringLiteral("libcalcsheetprint"),
        QStringLiteral("libxlsxwriter"), QStringLiteral("libpq"), QStringLiteral("libqsqlpsql")};
    return names;
}

// The later libraries among these lines (paths or NEEDED entries).
QStringList laterAmong(const QString &text)
{
    QStringList found;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        for (const QString &name : laterLibraries()) {
            if (line.contains(QLatin1Char('/') + name) || line.contains(QLatin1Char('[') + name))
                found << line.trimmed();
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class TestStartupLibraries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void linksNoLaterLibrary_data() { programs_data(); }
    void linksNoLaterLibrary();
    void mapsNoLaterLibraryAfterFirstPaint_data() { programs_data(); }
    void mapsNoLaterLibraryAfterFirstPaint();

private:
    static void programs_data();

    QScopedPointer<XSession> m_x;
};

void TestStartupLibraries::initTestCase()
{
    m_x.reset(new XSession);
    QVERIFY2(m_x->isRunning(), qPrintable(m_x->errorText()));
}

void TestStartupLibraries::programs_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("title");
    QTest::newRow("Pilecalc") << QStringLiteral(PILECALC_BIN) << QStringLiteral("桩基础");
    QTest::newRow("Insulcoat") << QStringLiteral(INSULCOAT_BIN) << QStringLiteral("Insulcoat");
}

void TestStartupLibraries::linksNoLaterLibrary()
{
    QFETCH(QString, binary);
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    QVERIFY2(!readelf.isEmpty(), "readelf (binutils) is not installed");
    QProcess dynamic;
    dynamic.start(readelf, {QStringLiteral("-d"), binary});
    QVERIFY(dynamic.waitForFinished(30000));
    QCOMPARE(dynamic.exitCode(), 0);
    const QString section = QString::fromUtf8(dynamic.readAllStandardOutput());
    // The reading itself worked: the C++ runtime is always needed.
    QVERIFY2(section.contains(QLatin1String("(NEEDED)")), qPrintable(section));
    const QStringList linked = laterAmong(section);
    QVERIFY2(linked.isEmpty(), qPrintable(linked.join(QLatin1Char('\n'))));
}

void TestStartupLibraries::mapsNoLaterLibraryAfterFirstPaint()
{
    QFETCH(QString, binary);
    QFETCH(QString, title);
    AppProcess app(*m_x, binary);
    QVERIFY(app.started());
    QVERIFY2(!m_x->waitForWindow(title).isEmpty(), "the window did not appear");
    // Past the first paint, the 计算书 opened behind it: what is mapped by now
    // came with the start, not with a print.
    QTest::qWait(500);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.process().processId()));
    QVERIFY2(maps.open(QIODevice::ReadOnly), qPrintable(maps.errorString()));
    const QString mapped = QString::fromUtf8(maps.readAll());
    QVERIFY2(mapped.contains(QLatin1String("/libQt5Widgets")), qPrintable(mapped));
    const QStringList loaded = laterAmong(mapped);
    QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestStartupLibraries)
#include "tst_startuplibraries.moc"
