#pragma once

#include <QString>

#include <initializer_list>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QValidator;
class QWidget;

// The parts that the pipe and duct pages share, each set up the one way both
// pages use. Every widget is made a child of the given page.
namespace InsulcoatPage {

struct InputRow
{
    QString labelText;
    QLineEdit *field;
};

QLineEdit *createInputField(QValidator *validator, QWidget *page);
QLineEdit *createResultField(QWidget *page);
QPushButton *createCalcButton(QWidget *page);
QPushButton *createCopyButton(QWidget *page);
QPushButton *createCopyAllButton(QWidget *page);
QLabel *createTextLabel(const QString &text, QWidget *page);
// The section drawing, sharp on high-DPI screens too.
QLabel *createDrawing(const QString &resource, QWidget *page);
// One row per input: its label in column 0, the field in column 1.
QGridLayout *createInputGrid(std::initializer_list<InputRow> rows, QWidget *page);

// A calculation runs only when every input has a text.
bool allFilled(std::initializer_list<const QLineEdit *> fields);

} // namespace InsulcoatPage
