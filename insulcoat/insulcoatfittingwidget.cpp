/*
 * The fittings page is InsulcoatKindPage over every fitting kind, with a captioned selector for
 * choosing one.
 */
#include "insulcoatfittingwidget.h"

#include "insulcoatkinds.h"

static InsulcoatPageShape fittingShape()
{
    InsulcoatPageShape shape;
    shape.kinds = InsulcoatKinds::fittings();
    shape.selectorCaption = QStringLiteral("管件类型:");
    return shape;
}

InsulcoatFittingWidget::InsulcoatFittingWidget(QWidget *parent)
    : InsulcoatKindPage(fittingShape(), parent)
{
}
