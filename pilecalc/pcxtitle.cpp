#include "pcxtitle.h"

#include "pcxmainwidget.h"

PcxTitle::PcxTitle(QWidget *parent) : TitleBar(PcxMainWidget::titleText(), parent) {}
