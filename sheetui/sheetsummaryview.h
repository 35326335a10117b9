#pragma once

#include <QWidget>

class QLabel;
class QTableView;
class SheetSummaryModel;
class SheetTableModel;

// The 汇总 tab: the current project's totals, added up by the store at once
// (not waiting for the 明细 tab to read a large project), again whenever the
// rows change and the tab is in view.
class SheetSummaryView : public QWidget
{
    Q_OBJECT

public:
    SheetSummaryView(SheetTableModel *detail, QWidget *parent);

    QTableView *table() const { return m_table; }
    SheetSummaryModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildTable();
    void markOutOfDate();
    void rowsArrived();
    void refresh();

    SheetTableModel *m_detail;
    SheetSummaryModel *m_model;
    QTableView *m_table;
    QLabel *m_note;
    bool m_outOfDate = true;
};
