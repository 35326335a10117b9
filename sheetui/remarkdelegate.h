#pragma once

#include <QStyledItemDelegate>

// The editor of the 部位/备注 cells: no more than a spreadsheet cell holds,
// whether typed or pasted; a paste that had to be cut is reported, so that
// the user knows the remark is not all there.
class RemarkDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RemarkDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

Q_SIGNALS:
    // Characters beyond the limit were dropped from what was typed or pasted.
    void remarkCut(int dropped) const;
};
