#pragma once

#include "sheet/model/sheetsummary.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;
class SheetSummaryModel;
class SheetTableModel;

// The 汇总 tab: the totals of the rows the 明细 tab read, so that the two
// always come from the same reading: once every row is read, again whenever
// the rows change and the tab is in view. A reading that stopped short is
// said here too.
class SheetSummaryView : public QWidget
{
    Q_OBJECT

public:
    SheetSummaryView(SheetTableModel *detail, QWidget *parent);

    QTableView *table() const { return m_table; }
    SheetSummaryModel *model() const { return m_model; }
    // Per 项目 and 单位 over the project, or within each 部位.
    bool bySection() const { return m_adder.bySection(); }
    void setBySection(bool bySection);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildTable();
    void markOutOfDate();
    void startAgain();
    void rowsArrived();
    void refresh();

    SheetTableModel *m_detail;
    SheetTotalsAdder m_adder; // the rows added up so far
    int m_added = 0;
    SheetSummaryModel *m_model;
    QTableView *m_table;
    QLabel *m_note;
    QComboBox *m_grouping;
    bool m_outOfDate = true;
};
