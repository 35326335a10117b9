/*
 * Builds the widgets and layouts the painting pages share: copy buttons, input and result line
 * edits, a labelled input grid, and two page layouts that both end in a separator over the result
 * grid. Every widget is parented to the given page, while layouts come back unparented for the
 * caller to install.
 */
#include "insulcoatpagesetup.h"

#include "fieldsetup.h"
#include "style.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace InsulcoatPage {

// The copy-all button is 10 px wider than a row's copy button (70 against 60), at the same 28 px
// height.
static constexpr QSize CopyAllButtonSize(70, 28);
static constexpr int SeparatorWidth = 442;
static constexpr int DrawingGap = 10;
static constexpr QSize CopyButtonSize(60, 28);
static constexpr int InputColumnSpacing = 10;
static constexpr QMargins InputColumnMargins(10, 5, 0, 10);
static constexpr QMargins CalcButtonRowMargins(0, 0, 0, 5);

// Shared by both copy buttons: font, object name, style sheet and a fixed size, so no layout
// stretches or shrinks the button.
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

// Rows go in vector order, so the first InputRow is the top row; an empty vector gives an empty
// grid. A caption is created before its field is named after it.
QGridLayout *createInputGrid(const std::vector<InputRow> &rows, QWidget *page)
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

// Every page: what is typed above, a separator, the results below.
static QLayout *stackedOverResults(QLayout *upper, QLayout *resultGrid, QWidget *page)
{
    auto *pageLayout = new QVBoxLayout;
    // No top margin; 10 px on the left, right and bottom.
    pageLayout->setContentsMargins(10, 0, 10, 10);
    pageLayout->addLayout(upper);
    // The separator has a fixed width of 442 px whatever the page's width.
    pageLayout->addWidget(createSeparator(page, SeparatorWidth));
    pageLayout->addLayout(resultGrid);
    return pageLayout;
}

QLayout *createDrawingBesideInputsLayout(QWidget *drawing, QLayout *inputGrid,
                                         QPushButton *calcButton, QLayout *resultGrid,
                                         QWidget *page)
{
    auto *upperRow = new QHBoxLayout;
    upperRow->setContentsMargins(0, 0, 0, 0);
    upperRow->addWidget(drawing);
    upperRow->addSpacing(DrawingGap);
    upperRow->addLayout(inputGrid);

    auto *buttonRow = new QHBoxLayout;
    // The stretch pushes the calculate button to the right end of its row.
    buttonRow->addStretch();
    buttonRow->addWidget(calcButton);

    auto *upperBlock = new QVBoxLayout;
    upperBlock->addLayout(upperRow);
    upperBlock->addLayout(buttonRow);

    return stackedOverResults(upperBlock, resultGrid, page);
}

QLayout *createDrawingBesideInputColumnLayout(QWidget *drawing, QLayout *inputGrid,
                                              QPushButton *calcButton, QLayout *resultGrid,
                                              QWidget *page)
{
    // This changes the caller's grid in place before nesting it: 10 px spacing, and margins of 10
    // px left, 5 top, 0 right and 10 bottom.
    inputGrid->setSpacing(InputColumnSpacing);
    inputGrid->setContentsMargins(InputColumnMargins);

    auto *buttonRow = new QHBoxLayout;
    // Only 5 px below the button, so it sits close under the inputs.
    buttonRow->setContentsMargins(CalcButtonRowMargins);
    buttonRow->addStretch();
    buttonRow->addWidget(calcButton);

    auto *inputColumn = new QVBoxLayout;
    inputColumn->addLayout(inputGrid);
    inputColumn->addLayout(buttonRow);

    // Unlike the other layout, this row has no DrawingGap between the drawing and the inputs and
    // keeps its default margins.
    auto *upperRow = new QHBoxLayout;
    upperRow->addWidget(drawing);
    upperRow->addLayout(inputColumn);

    return stackedOverResults(upperRow, resultGrid, page);
}

} // namespace InsulcoatPage
