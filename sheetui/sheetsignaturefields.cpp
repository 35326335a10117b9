#include "sheetsignaturefields.h"

#include "sheetstore.h"
#include "sheettext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// A name, not a paragraph.
constexpr int NameLength = 40;
// Far beyond it: QLineEdit's own cut could leave half a surrogate pair.
constexpr int OverflowRoom = 1 << 16;
} // namespace

SheetSignatureFields::SheetSignatureFields(SheetStore *store, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
    m_preparer = addField(QStringLiteral("编制人："), QStringLiteral("preparerEdit"),
                          QStringLiteral("打印和 PDF 的签字栏中的编制人"));
    m_checker = addField(QStringLiteral("审核人："), QStringLiteral("checkerEdit"),
                         QStringLiteral("打印和 PDF 的签字栏中的审核人"));
    connect(m_preparer, &QLineEdit::editingFinished, this,
            [this]() { save(m_preparer, &SheetStore::setPreparer); });
    connect(m_checker, &QLineEdit::editingFinished, this,
            [this]() { save(m_checker, &SheetStore::setChecker); });
    refresh();
}

QLineEdit *SheetSignatureFields::addField(const QString &caption, const QString &name,
                                          const QString &tip)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMaxLength(OverflowRoom);
    field->setToolTip(tip);
    field->setAccessibleName(caption.chopped(1));
    field->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("编制人名")));
    auto *label = new QLabel(caption, this);
    label->setBuddy(field);
    layout()->addWidget(label);
    layout()->addWidget(field);
    connect(field, &QLineEdit::textEdited, this, [this, field]() { fit(field); });
    return field;
}

void SheetSignatureFields::refresh()
{
    m_preparer->setText(m_store->preparer());
    m_checker->setText(m_store->checker());
}

// What was typed or pasted, without control characters (a paste from a word
// processor may bring one) and cut to a name's length, never mid-character.
void SheetSignatureFields::fit(QLineEdit *field)
{
    const SheetText::Fitted fitted =
        SheetText::fit(field->text(), field->cursorPosition(), NameLength);
    if (fitted.refused == 0 && fitted.dropped == 0)
        return;
    field->setText(fitted.text);
    field->setCursorPosition(fitted.cursor);
    // setText() clears it, and the name is still to be saved.
    field->setModified(true);
    if (fitted.refused > 0)
        Q_EMIT message(
            QStringLiteral("编制人、审核人不能含控制字符，已去掉 %1 个。").arg(fitted.refused));
}

void SheetSignatureFields::save(QLineEdit *field, bool (SheetStore::*setter)(const QString &))
{
    if (!field->isModified())
        return;
    field->setModified(false);
    if (!(m_store->*setter)(field->text().trimmed()))
        Q_EMIT message(QStringLiteral("无法保存签字人：%1").arg(m_store->lastError()));
}
