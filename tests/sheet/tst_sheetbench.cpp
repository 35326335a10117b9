// What the user waits for with a large 计算书: adding a calculation, opening
// the window on 10,000 items and exporting them. Prints figures; never fails
// on a time.

#include "sheetexport.h"
#include "sheetfixtures.h"
#include "sheetstore.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

const int LargeSheet = 10000;

// Processor time, which other work on a shared machine does not inflate.
double cpuMs()
{
    return std::clock() * 1000.0 / CLOCKS_PER_SEC;
}

// Writes the items straight into the file in one transaction: appending them
// one commit at a time would take most of a minute.
bool fillLarge(const QString &path)
{
    {
        SheetStore store(path);
        store.open();
        if (store.state() != SheetStore::State::OnDisk)
            return false;
    }
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        QSqlQuery item(db);
        QSqlQuery result(db);
        ok = ok &&
             item.prepare("INSERT INTO item (created, kind_id, kind_title, input_symbols,"
                          " input_texts) VALUES (?, ?, ?, ?, ?)") &&
             result.prepare("INSERT INTO result (item_id, position, caption, unit, value, text,"
                            " symbolic, substituted, spreadsheet) VALUES (?,?,?,?,?,?,?,?,?)");
        const qint64 created = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; ok && i < LargeSheet; ++i) {
            const Calculation c =
                i % 2 ? pipeCalculation(QString::number(i)) : pileCalculation(QString::number(i));
            item.addBindValue(created);
            item.addBindValue(c.kindId);
            item.addBindValue(c.kindTitle);
            item.addBindValue(c.inputSymbols.join(QChar(0x1f)));
            item.addBindValue(c.inputTexts.join(QChar(0x1f)));
            ok = item.exec();
            const qint64 id = item.lastInsertId().toLongLong();
            int position = 0;
            for (const ResultLine &line : c.results) {
                for (const QVariant &value :
                     {QVariant(id), QVariant(position++), QVariant(line.caption),
                      QVariant(line.unit), QVariant(line.value), QVariant(line.text),
                      QVariant(line.symbolic), QVariant(line.substituted),
                      QVariant(line.spreadsheet)})
                    result.addBindValue(value);
                ok = ok && result.exec();
            }
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase("fill");
    return ok;
}

} // namespace

class TestSheetBench : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void addingACalculation();
    void openingALargeSheet();
    void exportingALargeSheet();

private:
    QString databasePath() const { return m_home->path() + QStringLiteral("/calcsheet.sqlite"); }
    QScopedPointer<PrivateDataHome> m_home;
};

void TestSheetBench::init()
{
    m_home.reset(new PrivateDataHome);
}

void TestSheetBench::cleanup()
{
    m_home.reset();
}

void TestSheetBench::addingACalculation()
{
    SheetStore store(databasePath());
    store.open();
    const int count = 200;
    QVector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        const Calculation calculation = pileCalculation(QString::number(i + 1));
        timer.start();
        QVERIFY(store.append(calculation));
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    qInfo("adding a calculation (committed, synced): median %.2f ms, 95th percentile %.2f ms, "
          "slowest %.2f ms over %d (target: under 5 ms)",
          times.at(count / 2), times.at(count * 95 / 100), times.last(), count);
}

void TestSheetBench::openingALargeSheet()
{
    QVERIFY(fillLarge(databasePath()));
    {
        // The fonts and styles a main window has loaded before this opens.
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    SheetStore store(databasePath());
    store.open();
    const qint64 opened = timer.nsecsElapsed();
    SheetWindow window(&store, QStringLiteral("桩基础"));
    window.show();
    QCoreApplication::processEvents();
    const qint64 shown = timer.nsecsElapsed();
    const double cpu = cpuMs() - cpuStart;
    QCOMPARE(window.table()->model()->rowCount(), LargeSheet / 2 * 7);
    qInfo("opening a 计算书 of %d items (%d rows): store %.1f ms, with the window shown %.1f ms, "
          "processor time %.0f ms (target: under 300 ms)",
          LargeSheet, window.table()->model()->rowCount(), opened / 1e6, shown / 1e6, cpu);
}

void TestSheetBench::exportingALargeSheet()
{
    QVERIFY(fillLarge(databasePath()));
    SheetStore store(databasePath());
    store.open();
    const QVector<SheetRow> rows = store.rows();
    QTemporaryDir folder;
    for (SheetExport::Format format : {SheetExport::Format::Xlsx, SheetExport::Format::Csv}) {
        const bool xlsx = format == SheetExport::Format::Xlsx;
        const QString path = folder.path() + (xlsx ? "/large.xlsx" : "/large.csv");
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuMs();
        QString error;
        QVERIFY2(SheetExport::write(rows, path, format, &error), qPrintable(error));
        qInfo("exporting %d rows to %s: %.1f ms, processor time %.0f ms, %lld bytes%s", rows.size(),
              xlsx ? "XLSX" : "CSV", timer.nsecsElapsed() / 1e6, cpuMs() - cpuStart,
              QFileInfo(path).size(), xlsx ? " (target: under 2 s)" : "");
    }
}

QTEST_MAIN(TestSheetBench)
#include "tst_sheetbench.moc"
