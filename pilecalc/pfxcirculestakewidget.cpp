/*
 * Builds the circular pile page from its kind and keeps the count, h, h1 and d fields; 计算 runs the
 * shared pile calculation over them in the same order.
 */
#include "pfxcirculestakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilekinds.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

PfxCirculeStakeWidget::PfxCirculeStakeWidget(QWidget *parent) : QWidget(parent)
{
    // The pointers follow the kind's input order, because buildPilePage fills them in that order.
    const PilePageParts parts =
        buildPilePage(this, PileKinds::circular(), {&m_countEdit, &m_hEdit, &m_h1Edit, &m_dEdit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxCirculeStakeWidget::calc);
}

void PfxCirculeStakeWidget::calc()
{
    runPileCalculation(this, PileKinds::circular(), {m_countEdit, m_hEdit, m_h1Edit, m_dEdit},
                       m_resultWidget);
}
