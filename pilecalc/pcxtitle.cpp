/*
 * The pile calculator's title bar, carrying the program's title.
 */
#include "pcxtitle.h"

#include "programnames.h"

PcxTitle::PcxTitle(QWidget *parent) : TitleBar(ProgramNames::pilecalc().title, parent) {}
