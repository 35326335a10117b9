#pragma once

#include <QDateTime>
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
    QString remark; // 部位/备注, typed in the 计算书
};

// One kept calculation with the results not deleted from the 计算书.
struct SheetItem
{
    qint64 id = 0;
    qint64 projectId = 0;
    QDateTime created; // local time
    QString kindId;
    QString kindTitle;
    QStringList inputSymbols;
    QStringList inputTexts;
    QVector<SheetResult> results;
};

// A 工程: the items of one job, kept apart from the others in the same store.
struct SheetProject
{
    qint64 id = 0;
    QString name;
    int itemCount = 0; // items with rows shown
};

Q_DECLARE_METATYPE(SheetItem)
