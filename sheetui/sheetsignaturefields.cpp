#include "sheetsignaturefields.h"

#include "sheet/model/sheettext.h"
#include "sheet/store/sheetstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// A name, not a paragraph; a firm's full name is longer.
constexpr int NameLength = 40;
constexpr int OrganisationLength = 80;
// Far beyond it: QLineEdit's own cut could leave half a surrogate pair.
constexpr int OverflowRoom = 1 << 16;
} // namespace

SheetSignatureFields::SheetSignatureFields(SheetStore *store, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
    m_organisation =
        addField(QStringLiteral("编制单位："), QStringLiteral("organisationEdit"),
                 QStringLiteral("打印和 PDF 的签字栏中的编制单位，每个工程各有一个"), 3);
    m_preparer = addField(QStringLiteral("编制人："), QStringLiteral("preparerEdit"),
                          QStringLiteral("打印和 PDF 的签字栏中的编制人，每个工程各有一个"), 1);
    m_checker = addField(QStringLiteral("审核人："), QStringLiteral("checkerEdit"),
                         QStringLiteral("打印和 PDF 的签字栏中的审核人，每个工程各有一个"), 1);
    m_date = addField(QStringLiteral("日期："), QStringLiteral("signatureDateEdit"),
                      QStringLiteral("签字栏中的日期，按原样打印；留空时为打印当天"), 1);
    m_date->setPlaceholderText(QStringLiteral("打印当天"));
    connect(m_store, &SheetStore::currentProjectChanged, this, &SheetSignatureFields::refresh);
    refresh();
}

QLineEdit *SheetSignatureFields::addField(const QString &caption, const QString &name,
                                          const QString &tip, int stretch)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMaxLength(OverflowRoom);
    field->setToolTip(tip);
    field->setAccessibleName(caption.chopped(1));
    field->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("编制人名")));
    auto *label = new QLabel(caption, this);
    label->setBuddy(field);
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->addWidget(label);
    row->addWidget(field, stretch);
    connect(field, &QLineEdit::textEdited, this, [this, field]() { fit(field); });
    connect(field, &QLineEdit::editingFinished, this, &SheetSignatureFields::save);
    return field;
}

// What was typed and not yet saved goes to the project it was typed for.
void SheetSignatureFields::refresh()
{
    save();
    m_project = m_store->currentProject();
    const SheetSignature signature = m_store->signature(m_project);
    m_organisation->setText(signature.organisation);
    m_preparer->setText(signature.preparer);
    m_checker->setText(signature.checker);
    m_date->setText(signature.date);
}

// What was typed or pasted, without control characters (a paste from a word
// processor may bring one) and cut to a name's length, never mid-character.
void SheetSignatureFields::fit(QLineEdit *field)
{
    const int limit = field == m_organisation ? OrganisationLength : NameLength;
    const SheetText::Fitted fitted = SheetText::fit(field->text(), field->cursorPosition(), limit);
    if (fitted.refused == 0 && fitted.dropped == 0)
        return;
    field->setText(fitted.text);
    field->setCursorPosition(fitted.cursor);
    // setText() clears it, and the name is still to be saved.
    field->setModified(true);
    if (fitted.refused > 0)
        Q_EMIT message(QStringLiteral("签字栏不能含控制字符，已去掉 %1 个。").arg(fitted.refused));
}

// Into the project the fields were filled from: leaving a field for the
// project list saves it before another project is shown.
void SheetSignatureFields::save()
{
    bool modified = false;
    for (QLineEdit *field : {m_organisation, m_preparer, m_checker, m_date}) {
        modified = modified || field->isModified();
        field->setModified(false);
    }
    if (!modified || m_project == 0)
        return;
    SheetSignature signature;
    signature.organisation = m_organisation->text().trimmed();
    signature.preparer = m_preparer->text().trimmed();
    signature.checker = m_checker->text().trimmed();
    signature.date = m_date->text().trimmed();
    if (!m_store->setSignature(m_project, signature))
        Q_EMIT message(QStringLiteral("无法保存签字栏：%1").arg(m_store->lastError()));
}
