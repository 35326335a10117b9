#pragma once

#include <QString>

#include <vector>

class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QValidator;
class QWidget;

// The parts that the painting pages share, each set up the one way every
// page uses. Every widget is made a child of the given page.
namespace InsulcoatPage {

struct InputRow
{
    QString labelText;
    QWidget *field; // a line edit, or the fittings page's selector
};

QLineEdit *createInputField(QValidator *validator, QWidget *page);
QLineEdit *createResultField(QWidget *page);
QPushButton *createCopyButton(QWidget *page);
QPushButton *createCopyAllButton(QWidget *page);
// One row per input: its label in column 0, the field in column 1.
QGridLayout *createInputGrid(const std::vector<InputRow> &rows, QWidget *page);

// The duct and fittings pages' layout: the drawing and the input grid side by
// side, 10 px apart, the calculate button under both, then a separator and
// the result grid.
QLayout *createDrawingBesideInputsLayout(QWidget *drawing, QLayout *inputGrid,
                                         QPushButton *calcButton, QLayout *resultGrid,
                                         QWidget *page);

// The pipe page's layout: the drawing beside a column of the input grid,
// inset, over the calculate button, then a separator and the result grid.
QLayout *createDrawingBesideInputColumnLayout(QWidget *drawing, QLayout *inputGrid,
                                              QPushButton *calcButton, QLayout *resultGrid,
                                              QWidget *page);

} // namespace InsulcoatPage
