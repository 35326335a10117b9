/*
 * Builds the rectangular pile page from its kind and keeps the count, h, h1, a and b fields; 计算
 * runs the shared pile calculation over them in that same order.
 */
#include "pfxrectangularstakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilekinds.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

PfxRectangularStakeWidget::PfxRectangularStakeWidget(QWidget *parent) : QWidget(parent)
{
    // The five pointers follow the kind's input order, because buildPilePage fills them in that
    // order.
    const PilePageParts parts = buildPilePage(
        this, PileKinds::rectangular(), {&m_countEdit, &m_hEdit, &m_h1Edit, &m_aEdit, &m_bEdit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxRectangularStakeWidget::calc);
}

void PfxRectangularStakeWidget::calc()
{
    runPileCalculation(this, PileKinds::rectangular(),
                       {m_countEdit, m_hEdit, m_h1Edit, m_aEdit, m_bEdit}, m_resultWidget);
}
