#include "insulcoatpipelinewidget.h"

#include "calculationprocedure.h"
#include "fieldsetup.h"
#include "insulcoatkinds.h"
#include "insulcoatpagesetup.h"
#include "insulcoatresulttable.h"
#include "sharedconstants.h"
#include "stalemarker.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

using namespace InsulcoatPage;

static constexpr int SeparatorWidth = 442;

// Widgets are created in the order the Tab key visits them.
InsulcoatPipelineWidget::InsulcoatPipelineWidget(QWidget *parent) : QWidget(parent)
{
    QValidator *validator = createPatternValidator(DecimalInputPattern, this);
    diameterEdit = createInputField(validator, this);
    thicknessEdit = createInputField(validator, this);
    lengthEdit = createInputField(validator, this);
    outerAreaEdit = createResultField(this);
    insulationAreaEdit = createResultField(this);
    insulationVolumeEdit = createResultField(this);
    QPushButton *calcButton = createCalcButton(this);
    copyAllButton = createCopyAllButton(this);
    outerAreaCopyButton = createCopyButton(this);
    insulationAreaCopyButton = createCopyButton(this);
    insulationVolumeCopyButton = createCopyButton(this);

    setLayout(createLayout(calcButton));
    new StaleMarker({diameterEdit, thicknessEdit, lengthEdit}, resultTable().fields(), this);

    connect(calcButton, &QPushButton::clicked, this, &InsulcoatPipelineWidget::calc);
    for (QPushButton *button :
         {copyAllButton, outerAreaCopyButton, insulationAreaCopyButton, insulationVolumeCopyButton})
        connect(button, &QPushButton::clicked, this, &InsulcoatPipelineWidget::copyData);
}

void InsulcoatPipelineWidget::calc()
{
    InsulcoatResultTable table = resultTable();
    runCalculation(this, InsulcoatKinds::pipe(), {diameterEdit, thicknessEdit, lengthEdit}, table);
}

void InsulcoatPipelineWidget::copyData()
{
    resultTable().copyFor(sender());
}

QLayout *InsulcoatPipelineWidget::createLayout(QPushButton *calcButton)
{
    const KindDescription &kind = InsulcoatKinds::pipe();
    QGridLayout *inputGrid = createInputGrid({{kind.inputs[0].caption, diameterEdit},
                                              {kind.inputs[1].caption, thicknessEdit},
                                              {kind.inputs[2].caption, lengthEdit}},
                                             this);
    inputGrid->setSpacing(10);
    inputGrid->setContentsMargins(10, 5, 0, 10);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 5);
    buttonRow->addStretch();
    buttonRow->addWidget(calcButton);

    auto *inputColumn = new QVBoxLayout;
    inputColumn->addLayout(inputGrid);
    inputColumn->addLayout(buttonRow);

    auto *upperRow = new QHBoxLayout;
    upperRow->addWidget(createDrawing(kind.drawing, this));
    upperRow->addLayout(inputColumn);

    auto *pageLayout = new QVBoxLayout;
    pageLayout->setContentsMargins(10, 0, 10, 10);
    pageLayout->addLayout(upperRow);
    pageLayout->addWidget(createSeparator(this, SeparatorWidth));
    pageLayout->addLayout(resultTable().createGrid(kind, this));
    return pageLayout;
}

InsulcoatResultTable InsulcoatPipelineWidget::resultTable() const
{
    return InsulcoatResultTable({{{outerAreaCopyButton, outerAreaEdit},
                                  {insulationAreaCopyButton, insulationAreaEdit},
                                  {insulationVolumeCopyButton, insulationVolumeEdit}}},
                                copyAllButton);
}
