#pragma once

#include "calculation.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// One result of a kept calculation as the 计算书 stores it.
struct SheetResult
{
    qint64 id = 0;    // the row's key in the store
    int position = 0; // its place among the calculation's results
    QString caption;
    QString unit;
    double value = 0;
    QString text; // two decimals, as the result field showed it
    QString symbolic;
    QString substituted;
    QString spreadsheet;
    QString remark; // the item's 备注 (each of its rows shows it)

    // A calculation's result line as the item it is kept in shows it.
    static SheetResult kept(const ResultLine &line, int position, const QString &remark)
    {
        SheetResult result;
        result.position = position;
        result.caption = line.caption;
        result.unit = line.unit;
        result.value = line.value;
        result.text = line.text;
        result.symbolic = line.symbolic;
        result.substituted = line.substituted;
        result.spreadsheet = line.spreadsheet;
        result.remark = remark;
        return result;
    }
};

// One kept calculation with the results not deleted from the 计算书.
struct SheetItem
{
    qint64 id = 0;
    qint64 projectId = 0;
    qint64 sectionId = 0; // its 部位; 0 in a file older than 部位
    qint64 order = 0;     // its place in the project: the rows are read in this order
    QString remark;       // 备注
    QDateTime created;    // local time
    QString kindId;
    QString kindTitle;
    QStringList inputSymbols;
    QStringList inputTexts;
    QVector<SheetResult> results;
    qint64 version = 0; // on a server: bumped by every edit of the item; 0 in a file

    // The calculation as it was kept, its shown results only: to keep it
    // again elsewhere (a copy) or to put it back (an undone edit).
    Calculation calculation() const
    {
        Calculation kept;
        kept.kindId = kindId;
        kept.kindTitle = kindTitle;
        kept.inputSymbols = inputSymbols;
        kept.inputTexts = inputTexts;
        for (const SheetResult &result : results) {
            ResultLine line;
            line.caption = result.caption;
            line.unit = result.unit;
            line.value = result.value;
            line.text = result.text;
            line.symbolic = result.symbolic;
            line.substituted = result.substituted;
            line.spreadsheet = result.spreadsheet;
            kept.results.push_back(line);
        }
        return kept;
    }
};

// What a change of an item expects to find. An edit made in an editor says
// the version the editor was opened on (a server's item; 0: the one this copy
// read last). An undo or a redo says what this copy left, and is refused when
// that is no longer there: another's later change is never taken back.
struct SheetExpectation
{
    qint64 version = 0;
    bool checksRemark = false;
    QString remark;
    bool checksCalculation = false;
    Calculation calculation;
    QHash<qint64, qint64> sections; // item → the 部位 it must stand in

    bool checksContent() const { return checksRemark || checksCalculation || !sections.isEmpty(); }
    static SheetExpectation onVersion(qint64 version)
    {
        SheetExpectation e;
        e.version = version;
        return e;
    }
    static SheetExpectation remarkIs(const QString &remark)
    {
        SheetExpectation e;
        e.checksRemark = true;
        e.remark = remark;
        return e;
    }
    static SheetExpectation calculationIs(const Calculation &calculation)
    {
        SheetExpectation e;
        e.checksCalculation = true;
        e.calculation = calculation;
        return e;
    }
};

// A 部位 of a project (a building, a floor, an axis, a pile cap): its items
// stand together under it, in the order of the project's 部位.
struct SheetSection
{
    qint64 id = 0;
    qint64 projectId = 0;
    QString name;
};

// Where an item stands, to put it back there: its 部位 and the item it stood
// before (0: the end of its 部位). Keys change whenever a project is laid out
// anew, by this copy or another; a neighbour does not.
struct SheetPlace
{
    qint64 itemId = 0;
    qint64 sectionId = 0;
    qint64 order = 0; // the key it had: the order in which places are taken back
    qint64 beforeItemId = 0;
};

// A 工程: the items of one job, kept apart from the others in the same store.
struct SheetProject
{
    qint64 id = 0;
    QString name;
    int itemCount = 0; // items with rows shown
};

Q_DECLARE_METATYPE(SheetItem)
