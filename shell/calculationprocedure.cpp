/*
 * Runs one page's 计算. It reads the fields' texts in order and lets calculate() judge them against
 * the kind. Then it does nothing, shows the kind's refusal in a message box, or shows the results
 * and publishes them to CalculationFeed.
 */
#include "calculationprocedure.h"

#include "calculationfeed.h"
#include "kinddescription.h"

#include <QLineEdit>
#include <QMessageBox>

void runCalculation(QWidget *page, const KindDescription &kind,
                    const std::vector<const QLineEdit *> &fields, CalculationView &view)
{
    QStringList texts;
    for (const QLineEdit *field : fields)
        texts << field->text();
    const CalcOutcome outcome = calculate(kind, texts);
    switch (outcome.status) {
    case CalcStatus::Incomplete:
        return;
    case CalcStatus::Refused:
        view.clearToolTips();
        QMessageBox::information(page, QStringLiteral("提示"), kind.refusal, QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    case CalcStatus::Done:
        view.showCalculation(outcome.calculation);
        CalculationFeed::instance()->publish(outcome.calculation);
        return;
    }
}
