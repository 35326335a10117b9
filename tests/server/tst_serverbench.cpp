// The 计算书 on a server at speed: a calculation recorded, four writers at
// once, and the CSV export of a large project beside psql's \copy of the same
// rows. Prints figures beside their targets; never fails on a time.
// SERVER_BENCH_ITEMS sets the export's size (scripts/bench-server.sh: 100 000).

#include "serverfixture.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// "seconds kB" of the median of three runs, as the other benchmarks measure.
QStringList measured(const QStringList &command)
{
    // Runs the command through the BENCH_MEASURE script with 3 repeats. A run that fails, or that
    // takes longer than 600 s, gives an empty list, which the size checks in exportBesideCopy turn
    // into a failure.
    QProcess measure;
    measure.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(BENCH_MEASURE), QStringLiteral("3")} + command);
    if (!measure.waitForFinished(600000) || measure.exitCode() != 0)
        return {};
    return QString::fromUtf8(measure.readAllStandardOutput()).split(QLatin1Char(' '));
}

} // namespace

class TestServerBench : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void recording();
    void fourWriters();
    void exportBesideCopy();

private:
    ServerFixture m_fixture;
};

void TestServerBench::initTestCase()
{
    SERVER_FIXTURE_START(m_fixture);
    // Every commit on disk, as on a firm's server (the tests' server skips it).
    bool ok = false;
    // ALTER SYSTEM writes the setting to the cluster's auto configuration, and pg_reload_conf
    // applies it without a restart. It stays on for every test in this run.
    m_fixture.cluster.psql(QStringLiteral("ALTER SYSTEM SET fsync = on"), &ok);
    QVERIFY2(ok, qPrintable(m_fixture.cluster.lastError()));
    m_fixture.cluster.psql(QStringLiteral("SELECT pg_reload_conf()"), &ok);
    QVERIFY2(ok, qPrintable(m_fixture.cluster.lastError()));
}

// Fresh tables each time, so the item count in fourWriters starts from zero.
void TestServerBench::init()
{
    QString error;
    QVERIFY2(m_fixture.freshTables(&error), qPrintable(error));
}

void TestServerBench::recording()
{
    SheetStore store(m_fixture.server());
    store.open();
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    std::vector<double> times;
    // 300 appends timed one at a time. Each has its own length (100, 101, ...) so that no append
    // is a repeat of an earlier one.
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer timer;
        timer.start();
        QVERIFY(store.append(pipeCalculation(QString::number(100 + i))));
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // With 300 sorted samples, index 150 is the median and index 285 (300*95/100) is the 95th
    // percentile.
    std::sort(times.begin(), times.end());
    qInfo("a calculation recorded on the server: median %.1f ms, 95%% %.1f ms, longest %.1f ms"
          " (target 20 ms)",
          times[times.size() / 2], times[times.size() * 95 / 100], times.back());
}

void TestServerBench::fourWriters()
{
    // 4 × 500 = 2000 items. The count check proves no writer lost an item before the rate is
    // printed.
    const int each = 500;
    QElapsedTimer timer;
    timer.start();
    QString error;
    QVERIFY2(m_fixture.runWriters(QStringLiteral(SHEET_HELPER_BIN), 4, each, &error),
             qPrintable(error));
    const double seconds = timer.nsecsElapsed() / 1e9;
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(*) FROM item")), qint64(4 * each));
    qInfo("4 writers, %d items each: %.0f items a second together (target at least 200)", each,
          4 * each / seconds);
}

void TestServerBench::exportBesideCopy()
{
    // Defaults to 3000 items when the variable is unset.
    const int items = qEnvironmentVariableIsSet("SERVER_BENCH_ITEMS")
                          ? qEnvironmentVariableIntValue("SERVER_BENCH_ITEMS")
                          : 3000;
    bool ok = false;
    // Builds the large project directly in SQL. One item is made per series value for each section
    // of a project. An item gets created 1700000000000+g and ord g*1024, so g=1 gives ord 1024.
    // Each item gets three results at positions 0..2, and its caption and unit come from arrays
    // indexed n+1 because SQL arrays start at 1. ANALYZE refreshes planner statistics before
    // timing.
    m_fixture.cluster.psql(
        QStringLiteral(
            "INSERT INTO project (name, created) VALUES ('大项目', 0);"
            "INSERT INTO item (created, kind_id, kind_title, input_symbols, input_texts,"
            " project_id, section_id, ord, remark)"
            " SELECT 1700000000000 + g, 'pipe', '管道刷油绝热', 'D' || chr(31) || 'L',"
            " '219' || chr(31) || (100 + g % 50), p.id, s.id, g * 1024, ''"
            " FROM generate_series(1, %1) g, project p JOIN section s ON s.project_id = p.id;"
            "INSERT INTO result (item_id, position, caption, unit, value, text, symbolic,"
            " substituted, spreadsheet)"
            " SELECT i.id, n, (ARRAY['管道外表面积(m2)', '绝热层外表面积(m2)', '绝热层体积(m3)'])"
            "[n + 1], (ARRAY['m²', 'm²', 'm³'])[n + 1], 68.8026 + i.id * 0.001 + n,"
            " to_char(68.8026 + i.id * 0.001 + n, 'FM99999990.00'), 'S = π×D×L',"
            " '3.1415926×0.219×' || (100 + i.id % 50), '3.1415926*0.219*' || (100 + i.id % 50)"
            " FROM item i, generate_series(0, 2) n;"
            "ANALYZE;")
            .arg(items),
        &ok);
    QVERIFY2(ok, qPrintable(m_fixture.cluster.lastError()));
    QTemporaryDir work;
    // The export's rows: project 1's items with their results, minus results listed in hidden,
    // ordered by item ord and then result position, under the sheet's column headers.
    const QString rows = QStringLiteral(
        "SELECT i.id || '(' || r.position || ')' AS 序号, i.kind_title || ' ' || r.caption AS 项目,"
        " i.remark AS 部位备注, r.spreadsheet AS 计算式, r.unit AS 单位, r.text AS 工程量"
        " FROM item i JOIN result r ON r.item_id = i.id WHERE NOT EXISTS"
        " (SELECT 1 FROM hidden h WHERE h.result_id = r.id) AND i.project_id = 1"
        " ORDER BY i.ord, r.position");
    // -X skips any psqlrc and -q silences notices, so psql's figure is the \copy alone, written to
    // a file on the client side.
    const QStringList copy = measured(
        {QStringLiteral("psql"), QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"),
         m_fixture.cluster.conninfo(QStringLiteral("writer")), QStringLiteral("-c"),
         QStringLiteral("\\copy (%1) TO '%2' CSV HEADER")
             .arg(rows, work.filePath(QStringLiteral("copy.csv")))});
    // The CLI exports the same project, found by name, over the same writer login.
    const QStringList ours =
        measured({QStringLiteral(SHEET_CLI_BIN), QStringLiteral("--sheet-server"),
                  m_fixture.cluster.conninfo(QStringLiteral("writer")),
                  QStringLiteral("--export-sheet"), work.filePath(QStringLiteral("ours.csv")),
                  QStringLiteral("--project"), QStringLiteral("大项目")});
    QCOMPARE(copy.size(), 2);
    QCOMPARE(ours.size(), 2);
    const double copySeconds = copy.at(0).toDouble();
    const double ourSeconds = ours.at(0).toDouble();
    // The second field is in kB, so dividing by 1024 gives MB.
    const double ourMegabytes = ours.at(1).toDouble() / 1024;
    // Each item contributes three rows. The ratio is our time over psql's time.
    qInfo("CSV of %d items (%d rows): psql \\copy %.2f s, --export-sheet %.2f s, %.2fx"
          " (target at most 2x), peak %.0f MB (target under 100 MB)",
          items, items * 3, copySeconds, ourSeconds, ourSeconds / copySeconds, ourMegabytes);
}

QTEST_GUILESS_MAIN(TestServerBench)
#include "tst_serverbench.moc"
