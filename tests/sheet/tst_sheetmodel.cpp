// The 计算书 held against a reference model: random sequences of the
// window's actions, from one running copy and from two on one file, each
// with its own undo history. After every step the store's reads and a CSV
// made from a read in small slices equal the model; at the end of each
// sequence the command line's workbook (its cached values), PDF and
// --list-projects do, and for a few sequences the workbook recalculated by
// LibreOffice. A failing sequence is shrunk and printed as steps a person
// can repeat. SHEET_MODEL_SOAK_SECONDS runs fresh seeds for that long
// instead and prints how many sequences and steps held; SHEET_MODEL_SEED
// runs the soak's sequence of that seed again.

#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetrow.h"
#include "sheetfixtures.h"
#include "sheetmodelcheck.h"
#include "sheettablemodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

using namespace SheetModelCheck;

namespace {

// The 计算书 window's table on a copy, kept as the window keeps it: following
// the store's signals, and read again when another copy wrote (as the window
// does when it gets the focus), its 小计 shown. Its items must be the
// store's rows, in order, and each 小计 the sum of the rows above it in its
// 部位 of its 项目 and 单位.
std::function<QString()> windowOn(SheetStore &store)
{
    auto model = std::make_shared<SheetTableModel>(&store);
    model->setSubtotalsShown(true);
    return [model, &store]() -> QString {
        if (store.changedElsewhere())
            model->reload();
        if (!model->finishLoading())
            return QStringLiteral("明细没有读完");
        QStringList shown;
        QHash<QString, double> sums;
        for (const SheetRow &row : model->rows()) {
            const QString key = QString::number(row.sectionId) + QLatin1Char('|') +
                                (row.subtotal ? row.caption : row.project()) + QLatin1Char('|') +
                                row.unit;
            if (row.subtotal) {
                if (std::fabs(sums.value(key) - row.value) > 1e-9 * std::max(1.0, row.value))
                    return QStringLiteral("小计 %1 是 %2，其上各行合计 %3")
                        .arg(key)
                        .arg(row.value)
                        .arg(sums.value(key));
            } else if (!row.isHeader()) {
                if (row.totalled)
                    sums[key] += row.value;
                shown << row.number() + QLatin1Char(' ') + row.quantity + QLatin1Char(' ') +
                             row.remark;
            }
        }
        QStringList kept;
        for (const SheetRow &row : store.rows(store.currentProject()))
            kept << row.number() + QLatin1Char(' ') + row.quantity + QLatin1Char(' ') + row.remark;
        if (shown == kept)
            return QString();
        return QStringLiteral("明细 %1；计算书 %2")
            .arg(shown.join(QStringLiteral(", ")), kept.join(QStringLiteral(", ")));
    };
}

// The same texts and counts, and figures equal to the last digits a sum in
// another order may change.
bool sameCells(const QJsonValue &a, const QJsonValue &b)
{
    if (a.isDouble() && b.isDouble())
        return std::fabs(a.toDouble() - b.toDouble()) <=
               1e-9 * std::max(1.0, std::fabs(a.toDouble()));
    if (!a.isArray() || !b.isArray())
        return a == b;
    const QJsonArray left = a.toArray();
    const QJsonArray right = b.toArray();
    if (left.size() != right.size())
        return false;
    for (int i = 0; i < left.size(); ++i) {
        if (!sameCells(left.at(i), right.at(i)))
            return false;
    }
    return true;
}

} // namespace

class TestSheetModel : public StoreTestCase
{
    Q_OBJECT

public:
    // The command line finds the file where the programs keep it.
    TestSheetModel() : StoreTestCase(File::Default) {}

private Q_SLOTS:
    void initTestCase();
    void storeEqualsModel_data();
    void storeEqualsModel();

private:
    QString command(const QStringList &arguments, bool *ok);
    QStringList outputs(SheetStore &store, qint64 project, bool recalculate);
    // The command line's files are read at the end of the first withOutputs
    // sequences, the workbook recalculated by LibreOffice for the first
    // withLibreOffice of them.
    void check(int copies, quint32 firstSeed, int sequences, int length, int withOutputs,
               int withLibreOffice);

    QString m_soffice;
    QTemporaryDir m_out;
};

void TestSheetModel::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    for (const char *tool : {"pdftotext", "soffice"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty() &&
            qEnvironmentVariableIsSet("CI"))
            QFAIL(qPrintable(
                QStringLiteral("%1 is not installed, and CI needs it").arg(QLatin1String(tool))));
    }
}

QString TestSheetModel::command(const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(arguments.first(), arguments.mid(1));
    *ok = process.waitForFinished(300 * 1000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the command line's workbook, PDF and list of projects hold of a
// project: its rows as the store's are written, and a line more for each
// thing that disagrees within them.
QStringList TestSheetModel::outputs(SheetStore &store, qint64 project, bool recalculate)
{
    QString name;
    int items = 0;
    for (const SheetProject &p : store.projects()) {
        if (p.id == project) {
            name = p.name;
            items = p.itemCount;
        }
    }
    QStringList lines;
    bool ok = false;
    const QString xlsx = m_out.filePath(QStringLiteral("sheet.xlsx"));
    const QString pdf = m_out.filePath(QStringLiteral("sheet.pdf"));
    for (const QString &file : {xlsx, pdf}) {
        command({QStringLiteral(SHEET_CLI_BIN), QStringLiteral("--export-sheet"), file,
                 QStringLiteral("--project"), name},
                &ok);
        if (!ok)
            return {QStringLiteral("--export-sheet %1 failed").arg(file)};
    }
    QStringList arguments{QStringLiteral("/usr/bin/python3"),
                          QStringLiteral(SHEET_TEST_SOURCE_DIR "/modeloutputs.py"), xlsx};
    if (recalculate && !m_soffice.isEmpty())
        arguments << m_soffice;
    const QJsonObject book = QJsonDocument::fromJson(command(arguments, &ok).toUtf8()).object();
    QStringList numbers;
    for (const QJsonValue &row : book.value("cached")["rows"].toArray()) {
        numbers << row[0].toString();
        lines << numbers.constLast() + QLatin1Char(' ') +
                     QString::number(row[1].toDouble(), 'f', 2);
    }
    // A spreadsheet that recalculates finds every sum as it was cached.
    if (book.contains("recalculated")) {
        for (const char *part : {"rows", "sums", "totals"}) {
            if (!sameCells(book.value("recalculated")[part], book.value("cached")[part]))
                lines << QStringLiteral("recalculated %1 differ").arg(QLatin1String(part));
        }
    }
    // The PDF's 序号, in order.
    const QString text = command(
        {QStringLiteral("pdftotext"), QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &ok);
    QStringList printed;
    QRegularExpressionMatchIterator found =
        QRegularExpression(QStringLiteral("(?<![\\d(])(\\d+\\(\\d+\\))")).globalMatch(text);
    while (found.hasNext())
        printed << found.next().captured(1);
    if (printed != numbers)
        lines << QStringLiteral("PDF numbers %1").arg(printed.join(QLatin1Char(',')));
    const QString listed =
        command({QStringLiteral(SHEET_CLI_BIN), QStringLiteral("--list-projects")}, &ok);
    if (!listed.contains(QStringLiteral("%1\t%2\n").arg(name).arg(items)))
        lines << QStringLiteral("--list-projects: %1").arg(listed);
    return lines;
}

void TestSheetModel::storeEqualsModel_data()
{
    QTest::addColumn<int>("copies");
    QTest::newRow("one copy") << 1;
    QTest::newRow("two copies on one file") << 2;
}

void TestSheetModel::storeEqualsModel()
{
    QFETCH(int, copies);
    // One sequence again, as the soak printed its seed.
    bool repeat = false;
    const quint32 seed = qEnvironmentVariable("SHEET_MODEL_SEED").toUInt(&repeat);
    if (repeat) {
        check(copies, seed, 1, 60, 1, 0);
        return;
    }
    const int soak = qEnvironmentVariableIntValue("SHEET_MODEL_SOAK_SECONDS");
    if (soak <= 0) {
        check(copies, 1, 40, 40, 8, 2);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const quint32 first = quint32(QDateTime::currentMSecsSinceEpoch());
    int sequences = 0;
    while (clock.elapsed() < qint64(soak) * 1000 / 2) {
        // The outputs for one sequence in fifty: they take a second or more.
        check(copies, first + quint32(sequences), 1, 60, sequences % 50 == 0 ? 1 : 0, 0);
        if (QTest::currentTestFailed())
            return;
        ++sequences;
    }
    qInfo("soak, %d copies: %d sequences of 60 steps held (%d steps), seeds %u to %u", copies,
          sequences, sequences * 60, first, first + quint32(sequences) - 1);
}

void TestSheetModel::check(int copies, quint32 firstSeed, int sequences, int length,
                           int withOutputs, int withLibreOffice)
{
    const QString path = databasePath();
    const auto fresh = [&path] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        for (const char *suffix : {"", "-wal", "-shm", ".lock"})
            QFile::remove(path + QLatin1String(suffix));
    };
    const StoreMaker open = [&path] { return std::make_unique<SheetStore>(path); };
    for (quint32 seed = firstSeed; seed < firstSeed + quint32(sequences); ++seed) {
        const bool recalculate = seed < firstSeed + quint32(withLibreOffice);
        Checks checks;
        checks.afterEachStep = slicedCsv;
        checks.window = windowOn;
        if (seed < firstSeed + quint32(withOutputs)) {
            checks.atTheEnd = [this, recalculate](SheetStore &store, qint64 project) {
                return outputs(store, project, recalculate);
            };
        }
        const QString failed = failure(seed, length, copies, fresh, open, checks);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
}

QTEST_MAIN(TestSheetModel)
#include "tst_sheetmodel.moc"
