/*
 * Runs a pile page's calculation: it reads the field texts in order, lets calculate judge them,
 * and lets the outcome decide what the panel and the 计算书 receive.
 */
#include "pilecalcprocedure.h"

#include "calculationfeed.h"
#include "kinddescription.h"
#include "pcxcalcresultwidget.h"

#include <QLineEdit>
#include <QMessageBox>

void runPileCalculation(QWidget *page, const KindDescription &kind,
                        std::initializer_list<const QLineEdit *> fields, PcxCalcResultWidget *panel)
{
    QStringList texts;
    // The texts keep the order of the fields, which must be the kind's input order.
    for (const QLineEdit *field : fields)
        texts << field->text();
    const CalcOutcome outcome = calculate(kind, texts);
    switch (outcome.status) {
    case CalcStatus::Incomplete:
        return;
    case CalcStatus::Refused:
        // The tooltips are cleared before the box opens, so the figures left in the panel carry no
        // 计算式 from an earlier calculation.
        panel->clearToolTips();
        QMessageBox::information(page, QStringLiteral("提示"), kind.refusal, QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    case CalcStatus::Done:
        panel->showCalculation(outcome.calculation);
        CalculationFeed::instance()->publish(outcome.calculation);
        return;
    }
}
