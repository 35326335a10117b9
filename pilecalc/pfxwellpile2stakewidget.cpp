/*
 * Builds the well pile II page from its kind and keeps its seven fields: count, h1 to h4, d1 and
 * d2. 计算 runs the shared pile calculation over them in that same order.
 */
#include "pfxwellpile2stakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilekinds.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

PfxWellPile2StakeWidget::PfxWellPile2StakeWidget(QWidget *parent) : QWidget(parent)
{
    // The pointers follow the kind's input order, because buildPilePage fills them in that order.
    const PilePageParts parts = buildPilePage(
        this, PileKinds::wellPile2(),
        {&m_countEdit, &m_h1Edit, &m_h2Edit, &m_h3Edit, &m_h4Edit, &m_d1Edit, &m_d2Edit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxWellPile2StakeWidget::calc);
}

void PfxWellPile2StakeWidget::calc()
{
    runPileCalculation(this, PileKinds::wellPile2(),
                       {m_countEdit, m_h1Edit, m_h2Edit, m_h3Edit, m_h4Edit, m_d1Edit, m_d2Edit},
                       m_resultWidget);
}
