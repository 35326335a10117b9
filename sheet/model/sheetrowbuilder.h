#pragma once

#include "sheet/model/sheetitem.h"
#include "sheet/model/sheetrow.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Turns items into numbered rows: the one place a 计算书 row is made, for the
// store's reader and for an item just added alike. An item is numbered when
// its first result arrives, so items without results take no number. Texts
// repeated across rows (titles, units, captions, formulas) are shared, not
// copied, so a large sheet costs little memory.
class SheetRowBuilder
{
public:
    explicit SheetRowBuilder(int firstItemNumber = 1);

    // The item's own fields; its results follow through addResult().
    void beginItem(const SheetItem &item);
    void addResult(const SheetResult &result);
    void addItem(const SheetItem &item);

    QVector<SheetRow> takeRows();
    int nextItemNumber() const { return m_nextItemNumber; }

    // The rows of whole items, numbered from firstItemNumber.
    static QVector<SheetRow> rowsOf(const QVector<SheetItem> &items, int firstItemNumber = 1);

private:
    QString shared(const QString &text);

    QVector<SheetRow> m_rows;
    SheetRow m_item; // what the rows of the current item share
    QString m_kindId;
    bool m_typedLine = false;
    QStringList m_inputSymbols;
    QStringList m_inputTexts;
    bool m_featureMade = false; // for the current item, m_feature of m_featureOf
    QStringList m_featureOf;
    QString m_feature;
    bool m_numbered = false;
    int m_nextItemNumber;
    QHash<QPair<QString, QString>, QString> m_captions; // caption and unit: plain
    // kind id and plain caption: the inputs of its 项目特征
    QHash<QPair<QString, QString>, QStringList> m_featureInputs;
    QSet<QString> m_texts;
    QHash<QString, QString> m_units; // as kept: as a bill writes it
};
