/*
 * Assembles a pile page. The fields are created and given validators first; then come the drawing,
 * the captions, the calculate button, the separator and the result panel, and a StaleMarker links
 * the input fields to the result fields. The layout sets the drawing beside a column of caption
 * and field rows with the button under them, then the separator, then the results.
 */
#include "pilepagebuilder.h"

#include "fieldsetup.h"
#include "inputpatterns.h"
#include "kinddescription.h"
#include "pcxcalcresultwidget.h"
#include "stalemarker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

constexpr int PageSeparatorWidth = 442;

// Pages of more than five fields (the well piles') have a taller window and
// space their rows wider than the others.
int gridSpacing(const KindDescription &kind)
{
    return kind.inputs.size() > 5 ? 12 : 10;
}

QLayout *createInputColumn(const QList<QLabel *> &labels, const QList<QLineEdit *> &edits,
                           QPushButton *button, int spacing)
{
    auto *grid = new QGridLayout;
    // labels and edits each hold one entry per input, so row r pairs caption r with field r.
    for (int row = 0; row < labels.size(); ++row) {
        grid->addWidget(labels[row], row, 0);
        grid->addWidget(edits[row], row, 1);
        nameAfterCaption(edits[row], labels[row]);
    }
    grid->setSpacing(spacing);
    grid->setContentsMargins(10, 20, 0, 10);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(button);
    buttonRow->setContentsMargins(0, 0, 0, 5);

    auto *column = new QVBoxLayout;
    column->addLayout(grid);
    column->addLayout(buttonRow);
    return column;
}

} // namespace

PilePageParts buildPilePage(QWidget *page, const KindDescription &kind,
                            const std::vector<QLineEdit **> &fields)
{
    // There is one pointer per input, and each field's validator is chosen by the input at the
    // same position.
    Q_ASSERT(fields.size() == kind.inputs.size());

    QList<QLineEdit *> edits;
    for (QLineEdit **field : fields) {
        *field = new QLineEdit(page);
        // edits.size() counts the fields made so far, so it is the index of the current input. A
        // Count input gets the count pattern; any other input gets the decimal pattern with the
        // kind's decimals.
        createInputEdit(*field, kind.inputs[size_t(edits.size())].unit == InputUnit::Count,
                        kind.decimals);
        edits << *field;
    }

    QLabel *drawing = createDrawing(kind.drawing, page);

    QList<QLabel *> labels;
    for (const InputDescription &input : kind.inputs)
        labels << createTextLabel(input.caption, page);

    PilePageParts parts;
    parts.calcButton = createCalcButton(page);
    QFrame *separator = createSeparator(page, PageSeparatorWidth);
    parts.resultWidget = new PcxCalcResultWidget(page, kind);
    new StaleMarker(edits, parts.resultWidget->resultFields(), page);

    auto *topRow = new QHBoxLayout;
    topRow->addWidget(drawing);
    topRow->addLayout(createInputColumn(labels, edits, parts.calcButton, gridSpacing(kind)));

    auto *pageLayout = new QVBoxLayout;
    pageLayout->addLayout(topRow);
    pageLayout->addWidget(separator);
    pageLayout->addWidget(parts.resultWidget);
    pageLayout->setContentsMargins(10, 0, 10, 10);
    page->setLayout(pageLayout);
    return parts;
}

void createInputEdit(QLineEdit *edit, bool countField, int decimals)
{
    edit->setValidator(createPatternValidator(
        countField ? CountInputPattern : decimalInputPattern(decimals), edit));
    setUpField(edit);
}
