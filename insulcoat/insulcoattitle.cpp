#include "insulcoattitle.h"

#include "insulcoatmainwindow.h"

InsulcoatTitle::InsulcoatTitle(QWidget *parent) : TitleBar(InsulcoatMainWindow::titleText(), parent)
{
}
