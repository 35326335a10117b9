#pragma once

#include <vector>

class PcxCalcResultWidget;
class QLineEdit;
class QPushButton;
class QWidget;
struct KindDescription;

// The children a page keeps hold of after building.
struct PilePageParts
{
    QPushButton *calcButton = nullptr;
    PcxCalcResultWidget *resultWidget = nullptr;
};

// Builds a page's children and layout from its kind: the drawing, the
// labelled fields with the calculate button under them, a separator and the
// result panel. The fields are created first, in order, so that Tab runs
// through them, then the button, then the results; each is stored through the
// matching pointer.
PilePageParts buildPilePage(QWidget *page, const KindDescription &kind,
                            const std::vector<QLineEdit **> &fields);

// An input field: the count pattern for the count field, else the decimal one.
void createInputEdit(QLineEdit *edit, bool countField, int decimals = 2);
