/*
 * Builds Calculation values filled as a calculation page hands them over, and gives tests a data
 * folder of their own. pipeCalculation and pileCalculation carry their length or count argument
 * only into the input texts and the substituted and spreadsheet formulas, so different arguments
 * make distinct items with equal numbers. PrivateDataHome points the data, config and home
 * variables at a temporary folder for as long as it lives, and StoreTestCase makes a new one in
 * init() and drops it in cleanup(). fileBytes and writeBytes read and write a whole file.
 */
#pragma once

// Calculations as the pages hand them over, a private data folder, and a
// test case that gives each of its tests a fresh one.

#include "calculation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QScopedPointer>
#include <QTemporaryDir>

// Copies each argument into its field: text is the rounded value as shown, symbolic the formula in
// symbols, substituted the same with numbers and ×, spreadsheet the same with * for a spreadsheet
// cell.
inline ResultLine resultLine(const QString &caption, const QString &unit, double value,
                             const QString &text, const QString &symbolic,
                             const QString &substituted, const QString &spreadsheet)
{
    ResultLine line;
    line.caption = caption;
    line.unit = unit;
    line.value = value;
    line.text = text;
    line.symbolic = symbolic;
    line.substituted = substituted;
    line.spreadsheet = spreadsheet;
    return line;
}

// The values stay those for L = 100 whatever length is given, e.g. pipeCalculation("101") differs
// from the default in its texts but still holds 68.8026, 104.3008 and 4.3931.
inline Calculation pipeCalculation(const QString &length = QStringLiteral("100"))
{
    Calculation c;
    c.kindId = QStringLiteral("pipe");
    c.kindTitle = QStringLiteral("管道刷油绝热");
    c.inputSymbols = QStringList{QStringLiteral("D"), QStringLiteral("δ"), QStringLiteral("L")};
    c.inputTexts = QStringList{QStringLiteral("219"), QStringLiteral("50"), length};
    c.results.push_back(resultLine(QStringLiteral("管道外表面积(m2)"), QStringLiteral("m²"),
                                   68.8026, QStringLiteral("68.80"), QStringLiteral("S = π×D×L"),
                                   QStringLiteral("3.1415926×0.219×") + length,
                                   QStringLiteral("3.1415926*0.219*") + length));
    c.results.push_back(resultLine(QStringLiteral("绝热层外表面积(m2)"), QStringLiteral("m²"),
                                   104.3008, QStringLiteral("104.30"),
                                   QStringLiteral("S = π×(D+2.1δ+0.0082)×L"),
                                   QStringLiteral("3.1415926×(0.219+2.1×0.05+0.0082)×") + length,
                                   QStringLiteral("3.1415926*(0.219+2.1*0.05+0.0082)*") + length));
    c.results.push_back(
        resultLine(QStringLiteral("绝热层体积(m3)"), QStringLiteral("m³"), 4.3931,
                   QStringLiteral("4.39"), QStringLiteral("V = π×(D+1.033δ)×1.033δ×L"),
                   QStringLiteral("3.1415926×(0.219+1.033×0.05)×1.033×0.05×") + length,
                   QStringLiteral("3.1415926*(0.219+1.033*0.05)*1.033*0.05*") + length));
    return c;
}

// Four results whose values are fixed at count 2, e.g. 桩长度 21 = 2×(10+0.5); count changes only the
// first input and the formula texts.
inline Calculation pileCalculation(const QString &count = QStringLiteral("2"))
{
    Calculation c;
    c.kindId = QStringLiteral("rectangular-pile");
    c.kindTitle = QStringLiteral("矩形桩");
    c.inputSymbols = QStringList{QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("B"),
                                 QStringLiteral("H"), QStringLiteral("H1")};
    c.inputTexts = QStringList{count, QStringLiteral("0.5"), QStringLiteral("0.6"),
                               QStringLiteral("10"), QStringLiteral("0.5")};
    c.results.push_back(resultLine(QStringLiteral("桩长度"), QStringLiteral("m"), 21,
                                   QStringLiteral("21.00"), QStringLiteral("L = N×(H+H1)"),
                                   count + QStringLiteral("×(10+0.5)"),
                                   count + QStringLiteral("*(10+0.5)")));
    c.results.push_back(resultLine(QStringLiteral("桩体积"), QStringLiteral("m³"), 6.3,
                                   QStringLiteral("6.30"), QStringLiteral("V = N×A×B×(H+H1)"),
                                   count + QStringLiteral("×0.5×0.6×(10+0.5)"),
                                   count + QStringLiteral("*0.5*0.6*(10+0.5)")));
    c.results.push_back(resultLine(QStringLiteral("截面面积"), QStringLiteral("m²"), 0.6,
                                   QStringLiteral("0.60"), QStringLiteral("S = N×A×B"),
                                   count + QStringLiteral("×0.5×0.6"),
                                   count + QStringLiteral("*0.5*0.6")));
    c.results.push_back(resultLine(QStringLiteral("土方体积"), QStringLiteral("m³"), 6.3,
                                   QStringLiteral("6.30"), QStringLiteral("V = N×A×B×(H+H1)"),
                                   count + QStringLiteral("×0.5×0.6×(10+0.5)"),
                                   count + QStringLiteral("*0.5*0.6*(10+0.5)")));
    return c;
}

// Points the user's data folders at a temporary one for the life of the test,
// so no test reads or writes the real 计算书.
class PrivateDataHome
{
public:
    // Setting the application name as well makes the paths QStandardPaths builds from these
    // variables fall under the temporary folder.
    PrivateDataHome()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        QCoreApplication::setApplicationName(QStringLiteral("Pilecalc"));
    }
    QString path() const { return m_dir.path(); }

private:
    // A QTemporaryDir removes its folder when destroyed, so everything a test wrote goes with this
    // object.
    QTemporaryDir m_dir;
};

// A test case whose every test starts with a data folder of its own and no
// 计算书 in it. A case that needs more at the start or the end of each test
// declares init() or cleanup() itself and calls these first or last.
class StoreTestCase : public QObject
{
    Q_OBJECT

public:
    // Chooses which file databasePath() names inside the private folder.
    enum class File
    {
        Private, // calcsheet.sqlite at the top of the folder, named by each test
        Default  // where SheetStore::defaultPath() looks: the shared file
    };
    explicit StoreTestCase(File file = File::Private) : m_file(file) {}

protected Q_SLOTS:
    // A new folder for each test; cleanup() destroys it, so no test sees a file another left
    // behind.
    void init() { m_home.reset(new PrivateDataHome); }
    void cleanup() { m_home.reset(); }

protected:
    // Valid only between init() and cleanup(): outside them m_home is null.
    QString homePath() const { return m_home->path(); }
    // With home /tmp/x, Private gives /tmp/x/calcsheet.sqlite and Default gives
    // /tmp/x/data/Calcsheet/calcsheet.sqlite, under the XDG_DATA_HOME set by PrivateDataHome.
    QString databasePath() const
    {
        return m_home->path() + (m_file == File::Default
                                     ? QStringLiteral("/data/Calcsheet/calcsheet.sqlite")
                                     : QStringLiteral("/calcsheet.sqlite"));
    }

private:
    const File m_file;
    QScopedPointer<PrivateDataHome> m_home;
};

// An empty array both when the file cannot be opened and when it is empty.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates an existing file; false when opening fails or fewer bytes than given were
// written.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
