#include "insulcoatpipelinewidget.h"

#include "insulcoatkinds.h"

// The pipe page alone sets its inputs in a column of their own beside the
// drawing, the calculate button under them.
static InsulcoatPageShape pipeShape()
{
    InsulcoatPageShape shape;
    shape.kinds = {&InsulcoatKinds::pipe()};
    shape.layout = InsulcoatPageShape::Layout::DrawingBesideInputColumn;
    return shape;
}

InsulcoatPipelineWidget::InsulcoatPipelineWidget(QWidget *parent)
    : InsulcoatKindPage(pipeShape(), parent)
{
}
