#pragma once

#include <vector>

class QLineEdit;
class QWidget;
struct Calculation;
struct KindDescription;

// Where a page shows the results of its 计算.
class CalculationView
{
public:
    virtual ~CalculationView() = default;

    // Every result's text with its 计算式, in the normal colour.
    virtual void showCalculation(const Calculation &calculation) = 0;
    // After a refusal the figures stay, without a 计算式.
    virtual void clearToolTips() = 0;
};

// What every page's 计算 does, in both programs; only the kind, the fields
// and the view differ. Nothing happens while a field is empty; a refusal is
// shown in a message box over the page and the figures stay as they were;
// otherwise the view shows the results and the calculation goes to the 计算书.
void runCalculation(QWidget *page, const KindDescription &kind,
                    const std::vector<const QLineEdit *> &fields, CalculationView &view);
