#pragma once

#include "sheet/model/sheetrow.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

struct KindDescription;

// Which results a bill adds up: all but those a program's kinds describe as
// shown only (a pile's section area explains its volume). Set once at start
// from the program's kinds; typed lines and kinds not described are added up.
namespace SheetTotalling {
void describeKinds(const std::vector<const KindDescription *> &kinds);
// caption as SheetRow keeps it, without colon and unit.
bool isTotalled(const QString &kindId, const QString &caption);
// The inputs a result's 项目特征 writes, as its kind describes them: lines
// of one 项目 that differ in them are added up apart. None for typed lines
// and kinds not described.
const QStringList &featureInputs(const QString &kindId, const QString &caption);
} // namespace SheetTotalling

// One line of the 汇总: the rows of one 项目 and 单位 added up, over the
// whole project or within one 部位.
struct SheetTotal
{
    qint64 sectionId = 0; // 0 when added up over the project
    QString section;      // the 部位's name, filled by whoever knows it
    QString project;      // "挖孔桩(护壁) 桩芯体积", as SheetRow::project()
    QString unit;
    double total = 0; // the sum of the unrounded values
    int rowCount = 0;
};

// Adds rows up per 项目 and 单位, the lines in order of first appearance and
// each sum taken in the order its rows come, whether they come whole, in
// slices or from the store's own read.
class SheetTotalsAdder
{
public:
    // By 部位: a line per 部位, 项目 and 单位, in the rows' order, which
    // is the 部位' order.
    explicit SheetTotalsAdder(bool bySection = false) : m_bySection(bySection) {}

    // The line of this 项目 and 单位, made when it is first asked for.
    int line(const QString &project, const QString &unit, qint64 sectionId = 0);
    void add(int line, double value);
    // Rows a bill does not add up (SheetRow::totalled) are passed over.
    void add(const SheetRow &row);
    const QVector<SheetTotal> &totals() const { return m_totals; }
    bool bySection() const { return m_bySection; }

private:
    QVector<SheetTotal> m_totals;
    QHash<QString, int> m_lines;
    bool m_bySection;
};

// Per 项目 and 单位, in order of first appearance.
QVector<SheetTotal> sheetTotals(const QVector<SheetRow> &rows);
// Two decimals, as the rows show their figures.
QString totalText(double total);
