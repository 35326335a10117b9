#include "insulcoathavcwidget.h"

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
    new StaleMarker({sideAEdit, sideBEdit, thicknessEdit, lengthEdit}, resultTable().fields(),
                    this);

    connect(calcButton, &QPushButton::clicked, this, &InsulcoatHavcWidget::calc);
    for (QPushButton *button : {copyAllButton, areaBeforeInsulationCopyButton,
                                insulationAreaCopyButton, insulationVolumeCopyButton})
        connect(button, &QPushButton::clicked, this, &InsulcoatHavcWidget::copyData);
}

void InsulcoatHavcWidget::calc()
{
    InsulcoatResultTable table = resultTable();
    runCalculation(this, InsulcoatKinds::duct(), {sideAEdit, sideBEdit, thicknessEdit, lengthEdit},
                   table);
}

void InsulcoatHavcWidget::copyData()
{
    resultTable().copyFor(sender());
}

QLayout *InsulcoatHavcWidget::createLayout(QPushButton *calcButton)
{
    const KindDescription &kind = InsulcoatKinds::duct();
    QLabel *drawing = createDrawing(kind.drawing, this);
    QGridLayout *inputGrid = createInputGrid({{kind.inputs[0].caption, sideAEdit},
                                              {kind.inputs[1].caption, sideBEdit},
                                              {kind.inputs[2].caption, thicknessEdit},
                                              {kind.inputs[3].caption, lengthEdit}},
                                             this);
    QLayout *resultGrid = resultTable().createGrid(kind, this);
    return createDrawingBesideInputsLayout(drawing, inputGrid, calcButton, resultGrid, this);
}

InsulcoatResultTable InsulcoatHavcWidget::resultTable() const
{
    return InsulcoatResultTable({{{areaBeforeInsulationCopyButton, areaBeforeInsulationEdit},
                                  {insulationAreaCopyButton, insulationAreaEdit},
                                  {insulationVolumeCopyButton, insulationVolumeEdit}}},
                                copyAllButton);
}
