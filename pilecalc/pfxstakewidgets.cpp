/*
 * Each named page class is the generic kind page bound to one kind from PileKinds, with no field
 * or slot of its own.
 */
#include "pfxstakewidgets.h"

#include "pilekinds.h"

PfxRectangularStakeWidget::PfxRectangularStakeWidget(QWidget *parent)
    : PfxKindStakeWidget(PileKinds::rectangular(), parent)
{
}

PfxCirculeStakeWidget::PfxCirculeStakeWidget(QWidget *parent)
    : PfxKindStakeWidget(PileKinds::circular(), parent)
{
}

PfxCirculeBallStakeWidget::PfxCirculeBallStakeWidget(QWidget *parent)
    : PfxKindStakeWidget(PileKinds::ballBottom(), parent)
{
}

PfxWellPile1StakeWidget::PfxWellPile1StakeWidget(QWidget *parent)
    : PfxKindStakeWidget(PileKinds::wellPile1(), parent)
{
}

PfxWellPile2StakeWidget::PfxWellPile2StakeWidget(QWidget *parent)
    : PfxKindStakeWidget(PileKinds::wellPile2(), parent)
{
}
