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
    // Saved against the item as the editor was opened on it: another's
    // change meanwhile is refused, not overwritten.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    bool isEditing() const { return m_editors > 0; }

Q_SIGNALS:
    // Characters beyond the limit, or control characters, were taken out of
    // what was typed or pasted; for the window's status line.
    void message(const QString &text) const;
    // The last open editor is gone, its text saved or given up.
    void editorsClosed() const;

private:
    mutable int m_editors = 0;
};
