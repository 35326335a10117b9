#include "insulcoattitle.h"

#include "insulcoatnames.h"

InsulcoatTitle::InsulcoatTitle(QWidget *parent) : TitleBar(InsulcoatNames::title(), parent) {}
