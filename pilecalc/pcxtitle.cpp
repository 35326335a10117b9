#include "pcxtitle.h"

#include "pilecalcnames.h"

PcxTitle::PcxTitle(QWidget *parent) : TitleBar(PilecalcNames::title(), parent) {}
