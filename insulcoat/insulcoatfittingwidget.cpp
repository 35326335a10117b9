#include "insulcoatfittingwidget.h"

#include "calculationprocedure.h"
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
#include <QStyledItemDelegate>

using namespace InsulcoatPage;

// Widgets are created in the order the Tab key visits them: the selector, the
// inputs, the results, the calculate button, copy-all, then the row buttons.
InsulcoatFittingWidget::InsulcoatFittingWidget(QWidget *parent) : QWidget(parent)
{
    m_typeSelector = createTypeSelector();
    QValidator *decimal = createPatternValidator(DecimalInputPattern, this);
    m_diameterEdit = createInputField(decimal, this);
    m_thicknessEdit = createInputField(decimal, this);
    m_countEdit = createInputField(createPatternValidator(CountInputPattern, this), this);
    m_corrosionAreaEdit = createResultField(this);
    m_jacketAreaEdit = createResultField(this);
    m_insulationVolumeEdit = createResultField(this);
    QPushButton *calcButton = createCalcButton(this);
    m_copyAllButton = createCopyAllButton(this);
    m_corrosionAreaCopyButton = createCopyButton(this);
    m_jacketAreaCopyButton = createCopyButton(this);
    m_insulationVolumeCopyButton = createCopyButton(this);
    m_drawing = new QLabel(this);

    setLayout(createLayout(calcButton));
    m_staleMarker = new StaleMarker({m_diameterEdit, m_thicknessEdit, m_countEdit},
                                    resultTable().fields(), this);
    showChosenFitting();

    connect(calcButton, &QPushButton::clicked, this, &InsulcoatFittingWidget::calc);
    for (QPushButton *button : {m_copyAllButton, m_corrosionAreaCopyButton, m_jacketAreaCopyButton,
                                m_insulationVolumeCopyButton})
        connect(button, &QPushButton::clicked, this, &InsulcoatFittingWidget::copyData);
    connect(m_typeSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &InsulcoatFittingWidget::showChosenFitting);
    // Figures of another fitting no longer answer the inputs.
    connect(m_typeSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), m_staleMarker,
            &StaleMarker::markStale);
}

void InsulcoatFittingWidget::calc()
{
    const KindDescription &kind =
        *InsulcoatKinds::fittings().at(size_t(m_typeSelector->currentIndex()));
    InsulcoatResultTable table = resultTable();
    runCalculation(this, kind, {m_diameterEdit, m_thicknessEdit, m_countEdit}, table);
}

void InsulcoatFittingWidget::copyData()
{
    resultTable().copyFor(sender());
}

void InsulcoatFittingWidget::showChosenFitting()
{
    const KindDescription &kind =
        *InsulcoatKinds::fittings().at(size_t(m_typeSelector->currentIndex()));
    m_drawing->setPixmap(loadDrawing(kind.drawing));
}

QComboBox *InsulcoatFittingWidget::createTypeSelector()
{
    auto *selector = new QComboBox(this);
    for (const KindDescription *kind : InsulcoatKinds::fittings())
        selector->addItem(kind->title);
    selector->setFont(textFont());
    selector->setFixedHeight(Style::FieldHeight);
    // The list draws its items through the style sheet only with a styled
    // delegate; the default one paints the highlight in the inherited white.
    selector->setItemDelegate(new QStyledItemDelegate(selector));
    selector->setStyleSheet(SelectorStyle);
    return selector;
}

QLayout *InsulcoatFittingWidget::createLayout(QPushButton *calcButton)
{
    // Every fitting has the same fields and results; the first one names them.
    const KindDescription &kind = *InsulcoatKinds::fittings().front();
    QGridLayout *inputGrid = createInputGrid({{QStringLiteral("管件类型:"), m_typeSelector},
                                              {kind.inputs[0].caption, m_diameterEdit},
                                              {kind.inputs[1].caption, m_thicknessEdit},
                                              {kind.inputs[2].caption, m_countEdit}},
                                             this);

    QLayout *resultGrid = resultTable().createGrid(kind, this);
    return createDrawingBesideInputsLayout(m_drawing, inputGrid, calcButton, resultGrid, this);
}

InsulcoatResultTable InsulcoatFittingWidget::resultTable() const
{
    return InsulcoatResultTable({{{m_corrosionAreaCopyButton, m_corrosionAreaEdit},
                                  {m_jacketAreaCopyButton, m_jacketAreaEdit},
                                  {m_insulationVolumeCopyButton, m_insulationVolumeEdit}}},
                                m_copyAllButton);
}
