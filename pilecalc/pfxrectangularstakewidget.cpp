#include "pfxrectangularstakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const PilePageSpec Spec = {
    QStringLiteral(":/Resource/RectangularStake"),
    {
        QStringLiteral("桩根数:"),
        QStringLiteral("桩长H(m):"),
        QStringLiteral("桩长H1(m):"),
        QStringLiteral("截面宽度A(m):"),
        QStringLiteral("截面高度B(m):"),
    },
    10,
};

} // namespace

PfxRectangularStakeWidget::PfxRectangularStakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts =
        buildPilePage(this, Spec, {&m_countEdit, &m_hEdit, &m_h1Edit, &m_aEdit, &m_bEdit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxRectangularStakeWidget::calc);
}

void PfxRectangularStakeWidget::calc()
{
    const std::optional<PileInputs> inputs =
        readPileInputs({m_countEdit, m_hEdit, m_h1Edit, m_aEdit, m_bEdit});
    if (!inputs)
        return;
    const QVector<double> &d = inputs->dimensions;
    showPileQuantities(m_resultWidget, calcRectangularStake(inputs->count, d[0], d[1], d[2], d[3]));
}
