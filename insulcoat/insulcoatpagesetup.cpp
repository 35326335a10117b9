#include "insulcoatpagesetup.h"

#include "fieldsetup.h"
#include "hidpi.h"
#include "sharedconstants.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace InsulcoatPage {

static constexpr QSize CalcButtonSize(70, 28);
static constexpr QSize CopyAllButtonSize(70, 28);
static constexpr QSize CopyButtonSize(60, 28);

static QPushButton *createButton(const QString &text, const QString &objectName,
                                 const QString &style, const QSize &size, QWidget *page)
{
    auto *button = new QPushButton(text, page);
    button->setFont(textFont());
    button->setObjectName(objectName);
    button->setStyleSheet(style);
    button->setFixedSize(size);
    return button;
}

QLineEdit *createInputField(QValidator *validator, QWidget *page)
{
    auto *field = new QLineEdit(page);
    field->setValidator(validator);
    setUpField(field);
    return field;
}

QLineEdit *createResultField(QWidget *page)
{
    auto *field = new QLineEdit(page);
    setUpResultField(field);
    return field;
}

QPushButton *createCalcButton(QWidget *page)
{
    return createButton(QStringLiteral("计算"), QStringLiteral("calcButton"), CalcButtonStyle,
                        CalcButtonSize, page);
}

QPushButton *createCopyButton(QWidget *page)
{
    return createButton(QStringLiteral("复制"), QStringLiteral("copyButton"), CopyButtonStyle,
                        CopyButtonSize, page);
}

QPushButton *createCopyAllButton(QWidget *page)
{
    return createButton(QStringLiteral("全部复制"), QStringLiteral("copyButton"), CopyButtonStyle,
                        CopyAllButtonSize, page);
}

QLabel *createTextLabel(const QString &text, QWidget *page)
{
    auto *label = new QLabel(text, page);
    label->setFont(textFont());
    return label;
}

QLabel *createDrawing(const QString &resource, QWidget *page)
{
    auto *drawing = new QLabel(page);
    drawing->setPixmap(loadDrawing(resource));
    return drawing;
}

QGridLayout *createInputGrid(std::initializer_list<InputRow> rows, QWidget *page)
{
    auto *grid = new QGridLayout;
    int row = 0;
    for (const InputRow &input : rows) {
        QLabel *caption = createTextLabel(input.labelText, page);
        grid->addWidget(caption, row, 0);
        grid->addWidget(input.field, row, 1);
        nameAfterCaption(input.field, caption);
        ++row;
    }
    return grid;
}

bool allFilled(std::initializer_list<const QLineEdit *> fields)
{
    for (const QLineEdit *field : fields) {
        if (field->text().isEmpty())
            return false;
    }
    return true;
}

} // namespace InsulcoatPage
