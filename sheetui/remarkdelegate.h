#pragma once

#include <QStyledItemDelegate>

// The editor of the 部位/备注 cells: no more than a spreadsheet cell holds,
// and no character a file cannot carry, whether typed or pasted; what was
// cut or taken out is reported, so that the user knows the remark is not all
// there.
class RemarkDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RemarkDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

Q_SIGNALS:
    // Characters beyond the limit, or control characters, were taken out of
    // what was typed or pasted; for the window's status line.
    void message(const QString &text) const;
};
