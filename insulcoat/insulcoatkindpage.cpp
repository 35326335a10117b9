/*
 * Builds a painting page from an InsulcoatPageShape: one input field for each distinct caption
 * across the shape's kinds, three result fields with copy buttons, a copy-all button, a calculate
 * button, a drawing, and a type selector when there is more than one kind. The selector's index is
 * the chosen kind. Changing it swaps the drawing, shows only that kind's fields, marks the results
 * stale and emits kindChosen. inputsOf maps a kind to its fields by caption through
 * m_inputCaptions, which runs beside m_inputs. calc and the copy slots build a fresh
 * InsulcoatResultTable over the result fields and buttons each time.
 */
#include "insulcoatkindpage.h"

#include "calculationprocedure.h"
#include "fieldsetup.h"
#include "hidpi.h"
#include "inputpatterns.h"
#include "insulcoatpagesetup.h"
#include "insulcoatresulttable.h"
#include "kinddescription.h"
#include "kindpageopener.h"
#include "stalemarker.h"
#include "style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStyledItemDelegate>

#include <numeric>

using namespace InsulcoatPage;

// Widgets are created in the order the Tab key visits them: the selector,
// the inputs in the shape's order, the results, then the buttons.
InsulcoatKindPage::InsulcoatKindPage(const InsulcoatPageShape &shape, QWidget *parent)
    : QWidget(parent), m_shape(shape)
{
    // With a single kind there is no selector, and chosenKind falls back to index 0.
    if (m_shape.kinds.size() > 1)
        m_typeSelector = createTypeSelector();
    createInputs();
    createResults();
    QPushButton *calcButton = createButtons();
    m_drawing = new QLabel(this);
    // m_inputGrid is still null here, so showChosenInputs returns early; the call after setLayout
    // hides the fields once the grid exists.
    showChosenKind();

    setLayout(createLayout(calcButton));
    showChosenInputs();
    // Created after the inputs and results, because it watches both sets of fields.
    m_staleMarker = new StaleMarker(m_inputs, resultTable().fields(), this);

    connect(calcButton, &QPushButton::clicked, this, &InsulcoatKindPage::calc);
    connect(m_copyAllButton, &QPushButton::clicked, this, &InsulcoatKindPage::copyData);
    for (QPushButton *button : m_copyButtons)
        connect(button, &QPushButton::clicked, this, &InsulcoatKindPage::copyData);
    if (m_typeSelector) {
        connect(m_typeSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &InsulcoatKindPage::showChosenKind);
        // Figures of another kind no longer answer the inputs.
        connect(m_typeSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), m_staleMarker,
                &StaleMarker::markStale);
        connect(m_typeSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this] { Q_EMIT kindChosen(chosenKind().id); });
    }
}

QString InsulcoatKindPage::kindId() const
{
    return chosenKind().id;
}

int InsulcoatKindPage::indexOf(const QString &kindId) const
{
    for (size_t k = 0; k < m_shape.kinds.size(); ++k) {
        if (m_shape.kinds[k]->id == kindId)
            return int(k);
    }
    return -1;
}

bool InsulcoatKindPage::hasKind(const QString &kindId) const
{
    return indexOf(kindId) >= 0;
}

bool InsulcoatKindPage::showKind(const QString &kindId, const QStringList &inputTexts)
{
    const int index = indexOf(kindId);
    if (index < 0)
        return false;
    // The kind's fields in its own input order, matched position by position with inputTexts.
    const QList<QLineEdit *> fields = inputsOf(*m_shape.kinds[size_t(index)]);
    if (!KindPageOpener::fillFields({fields.cbegin(), fields.cend()}, inputTexts))
        return false;
    // The selector is set only after the fields have taken their texts, so its change signals fire
    // for the filled kind.
    if (m_typeSelector)
        m_typeSelector->setCurrentIndex(index);
    return true;
}

void InsulcoatKindPage::calc()
{
    // Built fresh from the current fields and buttons; it holds no state between calls.
    InsulcoatResultTable table = resultTable();
    const QList<QLineEdit *> fields = inputsOf(chosenKind());
    runCalculation(this, chosenKind(), {fields.cbegin(), fields.cend()}, table);
}

void InsulcoatKindPage::copyData()
{
    resultTable().copyFor(sender());
}

void InsulcoatKindPage::showChosenKind()
{
    m_drawing->setPixmap(loadDrawing(chosenKind().drawing));
    showChosenInputs();
}

void InsulcoatKindPage::showChosenInputs()
{
    if (!m_inputGrid)
        return;
    const QList<QLineEdit *> shown = inputsOf(chosenKind());
    // Column 1 holds the widgets and column 0 their captions. The selector row fails the QLineEdit
    // cast and is skipped, so it stays visible.
    for (int row = 0; row < m_inputGrid->rowCount(); ++row) {
        QLayoutItem *field = m_inputGrid->itemAtPosition(row, 1);
        auto *input = field ? qobject_cast<QLineEdit *>(field->widget()) : nullptr;
        if (!input || !m_inputs.contains(input))
            continue;
        input->setVisible(shown.contains(input));
        m_inputGrid->itemAtPosition(row, 0)->widget()->setVisible(shown.contains(input));
    }
}

QList<QLineEdit *> InsulcoatKindPage::inputsOf(const KindDescription &kind) const
{
    QList<QLineEdit *> fields;
    for (const InputDescription &input : kind.inputs)
        fields << m_inputs.value(m_inputCaptions.indexOf(input.caption));
    return fields;
}

const KindDescription &InsulcoatKindPage::chosenKind() const
{
    const int index = m_typeSelector ? m_typeSelector->currentIndex() : 0;
    return *m_shape.kinds.at(size_t(index));
}

QComboBox *InsulcoatKindPage::createTypeSelector()
{
    auto *selector = new QComboBox(this);
    for (const KindDescription *kind : m_shape.kinds)
        selector->addItem(kind->title);
    selector->setFont(textFont());
    selector->setFixedHeight(Style::FieldHeight);
    // The list draws its items through the style sheet only with a styled
    // delegate; the default one paints the highlight in the inherited white.
    selector->setItemDelegate(new QStyledItemDelegate(selector));
    selector->setStyleSheet(SelectorStyle);
    return selector;
}

// One field per caption of any of the page's kinds: a field the kinds share
// keeps its text when another kind is chosen.
void InsulcoatKindPage::createInputs()
{
    std::vector<InputDescription> inputs;
    for (const KindDescription *kind : m_shape.kinds) {
        for (const InputDescription &input : kind->inputs) {
            // Dedupes by caption in kind order, so the first kind's inputs come first and a
            // caption shared with a later kind maps to one field.
            if (!m_inputCaptions.contains(input.caption)) {
                m_inputCaptions << input.caption;
                inputs.push_back(input);
            }
        }
    }
    std::vector<size_t> order = m_shape.tabOrder;
    // Without a tab order, the fields are created in caption order 0, 1, 2, ….
    if (order.empty()) {
        order.resize(inputs.size());
        std::iota(order.begin(), order.end(), size_t(0));
    }

    QValidator *decimal = createPatternValidator(DecimalInputPattern, this);
    QValidator *count = nullptr;
    std::vector<QLineEdit *> fields(inputs.size());
    // Fields are created in tab order but stored at their caption index, so creation order sets
    // Tab's path while m_inputs stays beside m_inputCaptions. With the duct's {0, 2, 1, 3}, the
    // third caption's field is created second.
    for (size_t i : order) {
        const bool counted = inputs[i].unit == InputUnit::Count;
        // The count validator is made only once, and only when some input is counted.
        if (counted && !count)
            count = createPatternValidator(CountInputPattern, this);
        fields[i] = createInputField(counted ? count : decimal, this);
    }
    m_inputs = QList<QLineEdit *>(fields.cbegin(), fields.cend());
}

void InsulcoatKindPage::createResults()
{
    for (QLineEdit *&field : m_resultFields)
        field = createResultField(this);
}

QPushButton *InsulcoatKindPage::createButtons()
{
    const auto createRowButtons = [this] {
        for (QPushButton *&button : m_copyButtons)
            button = createCopyButton(this);
    };
    // Creation order sets the Tab order: CopyRowsFirst puts the three copy buttons before the
    // calculate and copy-all buttons, and CalcFirst puts them after.
    if (m_shape.buttonOrder == InsulcoatPageShape::ButtonOrder::CopyRowsFirst)
        createRowButtons();
    QPushButton *calcButton = createCalcButton(this);
    m_copyAllButton = createCopyAllButton(this);
    if (m_shape.buttonOrder == InsulcoatPageShape::ButtonOrder::CalcFirst)
        createRowButtons();
    return calcButton;
}

QLayout *InsulcoatKindPage::createLayout(QPushButton *calcButton)
{
    // Result captions come from the first kind alone, so every kind on the page shares them.
    const KindDescription &kind = *m_shape.kinds.front();
    std::vector<InputRow> rows;
    if (m_typeSelector)
        rows.push_back({m_shape.selectorCaption, m_typeSelector});
    // Grid rows follow caption order, not tab order, with the selector row first when there is
    // one; showChosenInputs reads the rows back from this grid.
    for (int i = 0; i < m_inputs.size(); ++i)
        rows.push_back({m_inputCaptions[i], m_inputs[i]});
    QGridLayout *inputGrid = createInputGrid(rows, this);
    m_inputGrid = inputGrid;

    QLayout *resultGrid = resultTable().createGrid(kind, this);
    switch (m_shape.layout) {
    case InsulcoatPageShape::Layout::DrawingBesideInputs:
        return createDrawingBesideInputsLayout(m_drawing, inputGrid, calcButton, resultGrid, this);
    case InsulcoatPageShape::Layout::DrawingBesideInputColumn:
        return createDrawingBesideInputColumnLayout(m_drawing, inputGrid, calcButton, resultGrid,
                                                    this);
    }
    return nullptr;
}

InsulcoatResultTable InsulcoatKindPage::resultTable() const
{
    std::array<InsulcoatResultTable::Row, 3> rows;
    // Row i pairs copy button i with result field i, which copyFor uses to match a button to its
    // figure.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {m_copyButtons[i], m_resultFields[i]};
    return InsulcoatResultTable(rows, m_copyAllButton);
}
