#include "remarkdelegate.h"

#include "sheettablemodel.h"

#include <QLineEdit>

namespace {
// Far beyond the limit, so that what overflows it can still be seen.
constexpr int OverflowRoom = 1 << 26;
} // namespace

RemarkDelegate::RemarkDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *RemarkDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return editor;
    // QLineEdit's own limit (32767 by default) cuts a paste without a word:
    // it is lifted, and the overflow is taken out here instead, just before
    // the cursor, which is where a paste or a typed character ends.
    line->setMaxLength(OverflowRoom);
    connect(line, &QLineEdit::textEdited, this, [this, line](const QString &text) {
        const int dropped = text.size() - SheetTableModel::RemarkLimit;
        if (dropped <= 0)
            return;
        const int cursor = line->cursorPosition();
        const int from = qMax(0, cursor - dropped);
        QString kept = text;
        kept.remove(from, cursor - from);
        kept.truncate(SheetTableModel::RemarkLimit);
        line->setText(kept);
        line->setCursorPosition(from);
        Q_EMIT remarkCut(dropped);
    });
    return editor;
}
