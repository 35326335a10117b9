#include "pfxwellpile1stakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const PilePageSpec Spec = {
    QStringLiteral(":/Resource/WellPile1Stake"),
    {
        QStringLiteral("桩根数:"),
        QStringLiteral("桩长H1(m):"),
        QStringLiteral("桩长H2(m):"),
        QStringLiteral("桩长H3(m):"),
        QStringLiteral("桩长H4(m):"),
        QStringLiteral("桩直径D1(m):"),
        QStringLiteral("桩直径D2(m):"),
    },
    12,
};

} // namespace

PfxWellPile1StakeWidget::PfxWellPile1StakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts = buildPilePage(
        this, Spec,
        {&m_countEdit, &m_h1Edit, &m_h2Edit, &m_h3Edit, &m_h4Edit, &m_d1Edit, &m_d2Edit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxWellPile1StakeWidget::calc);
}

void PfxWellPile1StakeWidget::calc()
{
    const std::optional<PileInputs> inputs =
        readPileInputs({m_countEdit, m_h1Edit, m_h2Edit, m_h3Edit, m_h4Edit, m_d1Edit, m_d2Edit});
    if (!inputs)
        return;
    const QVector<double> &d = inputs->dimensions;
    showPileQuantities(m_resultWidget,
                       calcWellPile1Stake(inputs->count, d[0], d[1], d[2], d[3], d[4], d[5]));
}
