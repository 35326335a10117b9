#include "pfxwellpile1stakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilekinds.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

PfxWellPile1StakeWidget::PfxWellPile1StakeWidget(QWidget *parent) : QWidget(parent)
{
    // The pointers follow the kind's input order, because buildPilePage fills them in that order.
    const PilePageParts parts = buildPilePage(
        this, PileKinds::wellPile1(),
        {&m_countEdit, &m_h1Edit, &m_h2Edit, &m_h3Edit, &m_h4Edit, &m_d1Edit, &m_d2Edit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxWellPile1StakeWidget::calc);
}

void PfxWellPile1StakeWidget::calc()
{
    runPileCalculation(this, PileKinds::wellPile1(),
                       {m_countEdit, m_h1Edit, m_h2Edit, m_h3Edit, m_h4Edit, m_d1Edit, m_d2Edit},
                       m_resultWidget);
}
