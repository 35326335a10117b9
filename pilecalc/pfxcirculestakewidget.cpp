#include "pfxcirculestakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const PilePageSpec Spec = {
    QStringLiteral(":/Resource/CirculeStake"),
    {
        QStringLiteral("桩根数:"),
        QStringLiteral("桩长H(m):"),
        QStringLiteral("桩长H1(m):"),
        QStringLiteral("桩直径D(m):"),
    },
    10,
};

} // namespace

PfxCirculeStakeWidget::PfxCirculeStakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts =
        buildPilePage(this, Spec, {&m_countEdit, &m_hEdit, &m_h1Edit, &m_dEdit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxCirculeStakeWidget::calc);
}

void PfxCirculeStakeWidget::calc()
{
    const std::optional<PileInputs> inputs =
        readPileInputs({m_countEdit, m_hEdit, m_h1Edit, m_dEdit});
    if (!inputs)
        return;
    const QVector<double> &d = inputs->dimensions;
    showPileQuantities(m_resultWidget, calcCirculeStake(inputs->count, d[0], d[1], d[2]));
}
