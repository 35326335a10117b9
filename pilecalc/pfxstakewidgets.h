#pragma once

#include "pfxkindstakewidget.h"

// The pile pages that have always had a class of their own keep its name;
// each is the page built from its kind's description, nothing more. A kind
// added since needs no class here.

// The rectangular pile: a prism ending in a pyramid tip.
class PfxRectangularStakeWidget : public PfxKindStakeWidget
{
    Q_OBJECT

public:
    explicit PfxRectangularStakeWidget(QWidget *parent);
};

// The circular pile: a cylinder ending in a cone.
class PfxCirculeStakeWidget : public PfxKindStakeWidget
{
    Q_OBJECT

public:
    explicit PfxCirculeStakeWidget(QWidget *parent);
};

// The circular pile closed by a spherical cap.
class PfxCirculeBallStakeWidget : public PfxKindStakeWidget
{
    Q_OBJECT

public:
    explicit PfxCirculeBallStakeWidget(QWidget *parent);
};

// The well pile I: shaft, widening, bell and pointed end.
class PfxWellPile1StakeWidget : public PfxKindStakeWidget
{
    Q_OBJECT

public:
    explicit PfxWellPile1StakeWidget(QWidget *parent);
};

// The well pile II: a narrow shaft on a bulb.
class PfxWellPile2StakeWidget : public PfxKindStakeWidget
{
    Q_OBJECT

public:
    explicit PfxWellPile2StakeWidget(QWidget *parent);
};
