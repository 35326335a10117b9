#include "insulcoathavcwidget.h"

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

static constexpr int DrawingGap = 10;

// Widgets are created in the order the Tab key visits them: the thickness
// comes before side b, and the copy buttons before the calculate button.
InsulcoatHavcWidget::InsulcoatHavcWidget(QWidget *parent) : QWidget(parent)
{
    QValidator *validator = createPatternValidator(DecimalInputPattern, this);
    sideAEdit = createInputField(validator, this);
    thicknessEdit = createInputField(validator, this);
    sideBEdit = createInputField(validator, this);
    lengthEdit = createInputField(validator, this);
    areaBeforeInsulationEdit = createResultField(this);
    insulationAreaEdit = createResultField(this);
    insulationVolumeEdit = createResultField(this);
    areaBeforeInsulationCopyButton = createCopyButton(this);
    insulationAreaCopyButton = createCopyButton(this);
    insulationVolumeCopyButton = createCopyButton(this);
    QPushButton *calcButton = createCalcButton(this);
    copyAllButton = createCopyAllButton(this);

    setLayout(createLayout(calcButton));

    connect(calcButton, &QPushButton::clicked, this, &InsulcoatHavcWidget::calc);
    for (QPushButton *button : {copyAllButton, areaBeforeInsulationCopyButton,
                                insulationAreaCopyButton, insulationVolumeCopyButton})
        connect(button, &QPushButton::clicked, this, &InsulcoatHavcWidget::copyData);
}

void InsulcoatHavcWidget::calc()
{
    if (!allFilled({sideAEdit, sideBEdit, thicknessEdit, lengthEdit}))
        return;
    const DuctQuantities q =
        computeDuctQuantities(sideAEdit->text().toDouble(), sideBEdit->text().toDouble(),
                              thicknessEdit->text().toDouble(), lengthEdit->text().toDouble());
    resultTable().show({q.areaBeforeInsulation, q.insulationSurfaceArea, q.insulationVolume});
}

void InsulcoatHavcWidget::copyData()
{
    resultTable().copyFor(sender());
}

QLayout *InsulcoatHavcWidget::createLayout(QPushButton *calcButton)
{
    auto *upperRow = new QHBoxLayout;
    upperRow->setContentsMargins(0, 0, 0, 0);
    upperRow->addWidget(createDrawing(QStringLiteral(":/Resource/Havc"), this));
    upperRow->addSpacing(DrawingGap);
    upperRow->addLayout(createInputGrid({{QStringLiteral("风管边长a(mm):"), sideAEdit},
                                         {QStringLiteral("风管边长b(mm):"), sideBEdit},
                                         {QStringLiteral("保温厚度δ(mm):"), thicknessEdit},
                                         {QStringLiteral("风管长度L(m):"), lengthEdit}},
                                        this));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(calcButton);

    auto *upperBlock = new QVBoxLayout;
    upperBlock->addLayout(upperRow);
    upperBlock->addLayout(buttonRow);

    auto *pageLayout = new QVBoxLayout;
    pageLayout->setContentsMargins(10, 0, 10, 10);
    pageLayout->addLayout(upperBlock);
    pageLayout->addWidget(createSeparator(this, SeparatorWidth));
    pageLayout->addLayout(resultTable().createGrid({QStringLiteral("保温前面积(m2):"),
                                                    QStringLiteral("保温层表面积(m2):"),
                                                    QStringLiteral("保温体积(m3):")},
                                                   this));
    return pageLayout;
}

InsulcoatResultTable InsulcoatHavcWidget::resultTable() const
{
    return InsulcoatResultTable({{{areaBeforeInsulationCopyButton, areaBeforeInsulationEdit},
                                  {insulationAreaCopyButton, insulationAreaEdit},
                                  {insulationVolumeCopyButton, insulationVolumeEdit}}},
                                copyAllButton);
}
