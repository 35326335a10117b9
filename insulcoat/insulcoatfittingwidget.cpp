#include "insulcoatfittingwidget.h"

#include "fieldsetup.h"
#include "hidpi.h"
#include "insulcoatkinds.h"
#include "insulcoatpagesetup.h"
#include "insulcoatresulttable.h"
#include "sharedconstants.h"
#include "stalemarker.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

using namespace InsulcoatPage;

// Widgets are created in the order the Tab key visits them: the selector, the
// inputs, the results, the calculate button, copy-all, then the row buttons.
InsulcoatFittingWidget::InsulcoatFittingWidget(QWidget *parent) : QWidget(parent)
{
    typeSelector = createTypeSelector();
    QValidator *decimal = createPatternValidator(DecimalInputPattern, this);
    diameterEdit = createInputField(decimal, this);
    thicknessEdit = createInputField(decimal, this);
    countEdit = createInputField(createPatternValidator(CountInputPattern, this), this);
    corrosionAreaEdit = createResultField(this);
    jacketAreaEdit = createResultField(this);
    insulationVolumeEdit = createResultField(this);
    QPushButton *calcButton = createCalcButton(this);
    copyAllButton = createCopyAllButton(this);
    corrosionAreaCopyButton = createCopyButton(this);
    jacketAreaCopyButton = createCopyButton(this);
    insulationVolumeCopyButton = createCopyButton(this);
    drawing = new QLabel(this);

    setLayout(createLayout(calcButton));
    staleMarker =
        new StaleMarker({diameterEdit, thicknessEdit, countEdit}, resultTable().fields(), this);
    showChosenFitting();

    connect(calcButton, &QPushButton::clicked, this, &InsulcoatFittingWidget::calc);
    for (QPushButton *button :
         {copyAllButton, corrosionAreaCopyButton, jacketAreaCopyButton, insulationVolumeCopyButton})
        connect(button, &QPushButton::clicked, this, &InsulcoatFittingWidget::copyData);
    connect(typeSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &InsulcoatFittingWidget::showChosenFitting);
    // Figures of another fitting no longer answer the inputs.
    connect(typeSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), staleMarker,
            &StaleMarker::markStale);
}

void InsulcoatFittingWidget::calc()
{
    const KindDescription &kind =
        *InsulcoatKinds::fittings().at(size_t(typeSelector->currentIndex()));
    resultTable().calculate(kind, {diameterEdit, thicknessEdit, countEdit});
}

void InsulcoatFittingWidget::copyData()
{
    resultTable().copyFor(sender());
}

void InsulcoatFittingWidget::showChosenFitting()
{
    const KindDescription &kind =
        *InsulcoatKinds::fittings().at(size_t(typeSelector->currentIndex()));
    drawing->setPixmap(loadDrawing(kind.drawing));
}

QComboBox *InsulcoatFittingWidget::createTypeSelector()
{
    auto *selector = new QComboBox(this);
    for (const KindDescription *kind : InsulcoatKinds::fittings())
        selector->addItem(kind->title);
    selector->setFont(textFont());
    selector->setFixedHeight(Style::FieldHeight);
    return selector;
}

QLayout *InsulcoatFittingWidget::createLayout(QPushButton *calcButton)
{
    // Every fitting has the same fields and results; the first one names them.
    const KindDescription &kind = *InsulcoatKinds::fittings().front();
    QGridLayout *inputGrid = createInputGrid({{QStringLiteral("管件类型:"), typeSelector},
                                              {kind.inputs[0].caption, diameterEdit},
                                              {kind.inputs[1].caption, thicknessEdit},
                                              {kind.inputs[2].caption, countEdit}},
                                             this);

    QLayout *resultGrid = resultTable().createGrid(kind, this);
    return createDrawingBesideInputsLayout(drawing, inputGrid, calcButton, resultGrid, this);
}

InsulcoatResultTable InsulcoatFittingWidget::resultTable() const
{
    return InsulcoatResultTable({{{corrosionAreaCopyButton, corrosionAreaEdit},
                                  {jacketAreaCopyButton, jacketAreaEdit},
                                  {insulationVolumeCopyButton, insulationVolumeEdit}}},
                                copyAllButton);
}
