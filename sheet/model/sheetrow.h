#pragma once

#include "sheet/model/sheetitem.h"

#include <QStringList>
#include <QVector>

// One line of the 计算书 as the window, the clipboard and the exports show it.
struct SheetRow
{
    enum Column
    {
        Number,
        Project,
        Remark,
        Formula,
        Unit,
        Quantity,
        ColumnCount
    };

    qint64 resultId = 0;
    qint64 itemId = 0;
    qint64 sectionId = 0;
    qint64 order = 0;           // the item's place in its project; a slice goes on after it
    int itemNumber = 0;         // 1 for the oldest item shown
    int resultNumber = 0;       // 1 for the item's first result shown
    QString kindTitle;          // "矩形桩"
    QString caption;            // without its unit: "桩体积"
    QString feature;            // 项目特征, from the inputs that change the price: "D219 δ50"
    QString remark;             // 部位/备注
    QString formula;            // readable: the values put in
    QString spreadsheetFormula; // plain ASCII, for a spreadsheet cell
    QString symbolic;
    QString unit;
    QString quantity;      // two decimals, as shown
    double value = 0;      // the unrounded result, for totals
    bool totalled = true;  // whether a bill adds it up (SheetTotalling)
    bool subtotal = false; // a 小计 line in the window: value holds the sum
    QDateTime created;
    QString inputs; // "D=219  δ=50  L=100"

    // A line of the window that is no item's: a 部位's line over its items
    // (its name in caption) or a 小计 under them. Never exported, copied or
    // totalled.
    bool isHeader() const { return resultId == 0 && itemId == 0; }
    bool isSectionLine() const { return isHeader() && !subtotal; }

    // Made when asked: a large sheet has tens of thousands of rows.
    QString number() const;  // "2-1"
    QString project() const; // "矩形桩 桩体积 A0.5 B0.4": lines alike in it are added up
    static QString projectText(const QString &kindTitle, const QString &caption,
                               const QString &feature = QString());

    // The captions of the columns, in order.
    static QStringList columnTitles();

    // A caption without its unit in brackets or its colon: "管道外表面积(m2)" -> "管道外表面积".
    static QString plainCaption(const QString &caption, const QString &unit);
    // "D=219  δ=50  L=100"
    static QString inputsText(const QStringList &symbols, const QStringList &texts);
};
// Moved in memory as a whole when a large sheet's vector grows.
Q_DECLARE_TYPEINFO(SheetRow, Q_MOVABLE_TYPE);
