#include "drawingkit.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace {

// Both icons share the programs' blue card, painted on a 256-unit grid.
void paintCard(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient blue(QPointF(0, 0), QPointF(256, 256));
    blue.setColorAt(0.2, QColor(0, 133, 241));
    blue.setColorAt(1.0, QColor(0, 149, 254));
    QPainterPath card;
    card.addRoundedRect(QRectF(16, 16, 224, 224), 44, 44);
    p.fillPath(card, blue);
}

void paintPile(QPainter &p)
{
    paintCard(p);
    // A cylinder pile ending in a cone, with a ground line across its head.
    QPen white(Qt::white, 12);
    white.setJoinStyle(Qt::RoundJoin);
    white.setCapStyle(Qt::RoundCap);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(52, 84), QPointF(204, 84));
    QPainterPath pile;
    pile.moveTo(100, 60);
    pile.lineTo(100, 168);
    pile.lineTo(128, 206);
    pile.lineTo(156, 168);
    pile.lineTo(156, 60);
    p.drawPath(pile);
    p.drawEllipse(QRectF(100, 50, 56, 20));
}

void paintPipe(QPainter &p)
{
    paintCard(p);
    // A pipe section: the wall inside a dashed insulation ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 16));
    p.drawEllipse(QPointF(128, 128), 44, 44);
    QPen dashed(Qt::white, 10, Qt::CustomDashLine, Qt::RoundCap);
    dashed.setDashPattern({1.2, 1.8});
    p.setPen(dashed);
    p.drawEllipse(QPointF(128, 128), 80, 80);
}

} // namespace

QVector<AppIcon> appIcons()
{
    return {{QStringLiteral("icons/pilecalc"), &paintPile},
            {QStringLiteral("icons/insulcoat"), &paintPipe}};
}
