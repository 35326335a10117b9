#include "insulcoatpipelinewidget.h"

#include "fieldsetup.h"
#include "insulcoatpagesetup.h"
#include "insulcoatquantities.h"
#include "insulcoatresulttable.h"
#include "sharedconstants.h"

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

    connect(calcButton, &QPushButton::clicked, this, &InsulcoatPipelineWidget::calc);
    for (QPushButton *button :
         {copyAllButton, outerAreaCopyButton, insulationAreaCopyButton, insulationVolumeCopyButton})
        connect(button, &QPushButton::clicked, this, &InsulcoatPipelineWidget::copyData);
}

void InsulcoatPipelineWidget::calc()
{
    if (!allFilled({diameterEdit, thicknessEdit, lengthEdit}))
        return;
    const PipeQuantities q =
        computePipeQuantities(diameterEdit->text().toDouble(), thicknessEdit->text().toDouble(),
                              lengthEdit->text().toDouble());
    resultTable().show({q.outerSurfaceArea, q.insulationSurfaceArea, q.insulationVolume});
}

void InsulcoatPipelineWidget::copyData()
{
    resultTable().copyFor(sender());
}

QLayout *InsulcoatPipelineWidget::createLayout(QPushButton *calcButton)
{
    QGridLayout *inputGrid = createInputGrid({{QStringLiteral("管道外径d(mm):"), diameterEdit},
                                              {QStringLiteral("保温厚度δ(mm):"), thicknessEdit},
                                              {QStringLiteral("管道长度L(m):"), lengthEdit}},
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
    upperRow->addWidget(createDrawing(QStringLiteral(":/Resource/PipeLine"), this));
    upperRow->addLayout(inputColumn);

    auto *pageLayout = new QVBoxLayout;
    pageLayout->setContentsMargins(10, 0, 10, 10);
    pageLayout->addLayout(upperRow);
    pageLayout->addWidget(createSeparator(this, SeparatorWidth));
    pageLayout->addLayout(resultTable().createGrid({QStringLiteral("管道外表面积(m2):"),
                                                    QStringLiteral("保温层表面积(m2):"),
                                                    QStringLiteral("保温体积(m3):")},
                                                   this));
    return pageLayout;
}

InsulcoatResultTable InsulcoatPipelineWidget::resultTable() const
{
    return InsulcoatResultTable({{{outerAreaCopyButton, outerAreaEdit},
                                  {insulationAreaCopyButton, insulationAreaEdit},
                                  {insulationVolumeCopyButton, insulationVolumeEdit}}},
                                copyAllButton);
}
