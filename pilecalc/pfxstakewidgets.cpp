#include "pfxstakewidgets.h"

#include "calculationprocedure.h"
#include "pcxcalcresultwidget.h"
#include "pilekinds.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

PfxRectangularStakeWidget::PfxRectangularStakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts = buildPilePage(
        this, PileKinds::rectangular(), {&m_countEdit, &m_hEdit, &m_h1Edit, &m_aEdit, &m_bEdit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxRectangularStakeWidget::calc);
}

void PfxRectangularStakeWidget::calc()
{
    runCalculation(this, PileKinds::rectangular(),
                   {m_countEdit, m_hEdit, m_h1Edit, m_aEdit, m_bEdit}, *m_resultWidget);
}

PfxCirculeStakeWidget::PfxCirculeStakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts =
        buildPilePage(this, PileKinds::circular(), {&m_countEdit, &m_hEdit, &m_h1Edit, &m_dEdit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxCirculeStakeWidget::calc);
}

void PfxCirculeStakeWidget::calc()
{
    runCalculation(this, PileKinds::circular(), {m_countEdit, m_hEdit, m_h1Edit, m_dEdit},
                   *m_resultWidget);
}

PfxCirculeBallStakeWidget::PfxCirculeBallStakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts =
        buildPilePage(this, PileKinds::ballBottom(), {&m_countEdit, &m_hEdit, &m_h1Edit, &m_dEdit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxCirculeBallStakeWidget::calc);
}

void PfxCirculeBallStakeWidget::calc()
{
    runCalculation(this, PileKinds::ballBottom(), {m_countEdit, m_hEdit, m_h1Edit, m_dEdit},
                   *m_resultWidget);
}

PfxWellPile1StakeWidget::PfxWellPile1StakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts = buildPilePage(
        this, PileKinds::wellPile1(),
        {&m_countEdit, &m_h1Edit, &m_h2Edit, &m_h3Edit, &m_h4Edit, &m_d1Edit, &m_d2Edit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxWellPile1StakeWidget::calc);
}

void PfxWellPile1StakeWidget::calc()
{
    runCalculation(this, PileKinds::wellPile1(),
                   {m_countEdit, m_h1Edit, m_h2Edit, m_h3Edit, m_h4Edit, m_d1Edit, m_d2Edit},
                   *m_resultWidget);
}

PfxWellPile2StakeWidget::PfxWellPile2StakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts = buildPilePage(
        this, PileKinds::wellPile2(),
        {&m_countEdit, &m_h1Edit, &m_h2Edit, &m_h3Edit, &m_h4Edit, &m_d1Edit, &m_d2Edit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxWellPile2StakeWidget::calc);
}

void PfxWellPile2StakeWidget::calc()
{
    runCalculation(this, PileKinds::wellPile2(),
                   {m_countEdit, m_h1Edit, m_h2Edit, m_h3Edit, m_h4Edit, m_d1Edit, m_d2Edit},
                   *m_resultWidget);
}
