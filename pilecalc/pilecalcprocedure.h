#pragma once

#include <initializer_list>

class PcxCalcResultWidget;
class QLineEdit;
class QWidget;
struct KindDescription;

// What every pile page's 计算 does; only the kind differs. Nothing happens
// while a field is empty; a refusal is shown in a message box and the figures
// stay as they were; otherwise the four totals go to the panel at the indices
// 0 to 3, each with its 计算式, and the calculation to the 计算书.
void runPileCalculation(QWidget *page, const KindDescription &kind,
                        std::initializer_list<const QLineEdit *> fields,
                        PcxCalcResultWidget *panel);
