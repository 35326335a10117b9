/*
 * Builds the title bar with the program title taken from ProgramNames.
 */
#include "insulcoattitle.h"

#include "programnames.h"

InsulcoatTitle::InsulcoatTitle(QWidget *parent) : TitleBar(ProgramNames::insulcoat().title, parent)
{
}
