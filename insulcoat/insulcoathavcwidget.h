#pragma once

#include "insulcoatkindpage.h"

// The air-duct page: sides a and b, insulation thickness and length in; area
// before insulation, insulation-layer surface area and insulation volume out.
class InsulcoatHavcWidget : public InsulcoatKindPage
{
    Q_OBJECT

public:
    explicit InsulcoatHavcWidget(QWidget *parent);
};
