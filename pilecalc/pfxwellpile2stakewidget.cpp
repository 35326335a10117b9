#include "pfxwellpile2stakewidget.h"

#include "pcxcalcresultwidget.h"
#include "pilecalcprocedure.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

const PilePageSpec Spec = {
    QStringLiteral(":/Resource/WellPile2Stake"),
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

PfxWellPile2StakeWidget::PfxWellPile2StakeWidget(QWidget *parent) : QWidget(parent)
{
    const PilePageParts parts = buildPilePage(
        this, Spec,
        {&m_countEdit, &m_h1Edit, &m_h2Edit, &m_h3Edit, &m_h4Edit, &m_d1Edit, &m_d2Edit});
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxWellPile2StakeWidget::calc);
}

void PfxWellPile2StakeWidget::calc()
{
    const std::optional<PileInputs> inputs =
        readPileInputs({m_countEdit, m_h1Edit, m_h2Edit, m_h3Edit, m_h4Edit, m_d1Edit, m_d2Edit});
    if (!inputs)
        return;
    const QVector<double> &d = inputs->dimensions;
    const std::optional<PileQuantities> quantities =
        calcWellPile2Stake(inputs->count, d[0], d[1], d[2], d[3], d[4], d[5]);
    if (!quantities) {
        QMessageBox::information(this, QStringLiteral("提示"),
                                 QStringLiteral("请输入正确参数，D2不能等于D1"), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    }
    showPileQuantities(m_resultWidget, *quantities);
}
