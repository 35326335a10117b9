#include "remarkdelegate.h"

#include "sheet/model/sheettext.h"
#include "sheettablemodel.h"

#include <QLineEdit>

namespace {
// Far beyond the limit, so that what overflows it can still be seen.
constexpr int OverflowRoom = 1 << 26;
constexpr char BasedOn[] = "basedOn";
} // namespace

RemarkDelegate::RemarkDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *RemarkDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (const auto *model = qobject_cast<const SheetTableModel *>(index.model()))
        editor->setProperty(BasedOn, model->versionAt(index.row()));
    ++m_editors;
    connect(editor, &QObject::destroyed, this, [this] {
        if (--m_editors == 0)
            Q_EMIT editorsClosed();
    });
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return editor;
    // QLineEdit's own limit (32767 by default) cuts a paste without a word,
    // and between the halves of a surrogate pair: it is lifted, and the
    // overflow is taken out here instead, just before the cursor, which is
    // where a paste or a typed character ends.
    line->setMaxLength(OverflowRoom);
    connect(line, &QLineEdit::textEdited, this, [this, line](const QString &text) {
        const SheetText::Fitted fitted = SheetText::fit(
            text, line->cursorPosition(), SheetTableModel::RemarkLimit, SheetText::Lines::Many);
        if (fitted.refused == 0 && fitted.dropped == 0)
            return;
        line->setText(fitted.text);
        line->setCursorPosition(fitted.cursor);
        QStringList said;
        if (fitted.refused > 0)
            said << QStringLiteral("部位/备注不能含控制字符，已去掉 %1 个。").arg(fitted.refused);
        if (fitted.dropped > 0)
            said << QStringLiteral("备注最多 %1 个字符，超出的 %2 个字符已截去。")
                        .arg(SheetTableModel::RemarkLimit)
                        .arg(fitted.dropped);
        Q_EMIT message(said.join(QLatin1Char(' ')));
    });
    return editor;
}

void RemarkDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const
{
    auto *table = qobject_cast<SheetTableModel *>(model);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!table || !line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    table->setRemark(index, line->text(), editor->property(BasedOn).toLongLong());
}
