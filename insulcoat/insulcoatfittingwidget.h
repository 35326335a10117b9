#pragma once

#include "insulcoatkindpage.h"

// The fittings page: one of InsulcoatKinds::fittings() chosen from a
// selector, the pipe's outer diameter, the insulation thickness and the count
// in; the painted area, the protective-layer area and the insulation volume
// out. Built and copied like the pipe page.
class InsulcoatFittingWidget : public InsulcoatKindPage
{
    Q_OBJECT

public:
    explicit InsulcoatFittingWidget(QWidget *parent);
};
