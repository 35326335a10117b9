#include "insulcoathavcwidget.h"

#include "insulcoatkinds.h"

// Tab visits the thickness before side b, and the copy buttons before the
// calculate button, as estimators are used to on this page.
static InsulcoatPageShape ductShape()
{
    InsulcoatPageShape shape;
    shape.kinds = {&InsulcoatKinds::duct()};
    shape.tabOrder = {0, 2, 1, 3};
    shape.buttonOrder = InsulcoatPageShape::ButtonOrder::CopyRowsFirst;
    return shape;
}

InsulcoatHavcWidget::InsulcoatHavcWidget(QWidget *parent) : InsulcoatKindPage(ductShape(), parent)
{
}
