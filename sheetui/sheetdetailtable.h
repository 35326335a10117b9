#pragma once

#include <QObject>

class QLabel;
class RemarkDelegate;
class QTableView;
class QWidget;
class SheetTableModel;

// The 计算书 window's 明细 table: how it selects, edits remarks and drags
// items, its columns sized for their usual contents (工程量 for its widest
// figure), a 部位's line one cell across, and the hint over an empty table.
class SheetDetailTable : public QObject
{
    Q_OBJECT

public:
    SheetDetailTable(SheetTableModel *model, QWidget *window);

    QTableView *view() const { return m_table; }
    // Again after the font changed.
    void sizeColumns();
    void setHintVisible(bool visible);
    // A 备注 is being typed: the rows are not read again until it is done.
    bool isEditing() const;
    void refreshWhenEdited() { m_refreshWanted = true; }

Q_SIGNALS:
    void message(const QString &text);
    // The 备注 editor closed while the rows wanted reading again.
    void editingDone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void shareWidth(int width);

private:
    void buildView(QWidget *window);
    void sizeQuantityColumn();
    void spanSectionLines(int first, int last);
    void placeHint();

    SheetTableModel *m_model;
    QTableView *m_table = nullptr;
    QLabel *m_hint = nullptr;
    RemarkDelegate *m_remarks = nullptr;
    bool m_refreshWanted = false;
    int m_roomyWidth = 0;  // the table's width that gives 计算式 a usual formula's room
    int m_remarkShare = 0; // the width 部位/备注 was given of what it gained
};
