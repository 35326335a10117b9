#pragma once

#include "insulcoatkindpage.h"

// The pipe page: outer diameter, insulation thickness and length in; outer
// surface area, insulation-layer surface area and insulation volume out.
class InsulcoatPipelineWidget : public InsulcoatKindPage
{
    Q_OBJECT

public:
    explicit InsulcoatPipelineWidget(QWidget *parent);
};
