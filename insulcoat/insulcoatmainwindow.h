/*
 * Declares the main window, which keeps pointers to its title bar, body and attached calculation
 * sheet; the constructor sets all three.
 */
#pragma once

#include "framewindow.h"

class CalcSheet;
class InsulcoatBody;
class InsulcoatTitle;

class InsulcoatMainWindow : public FrameWindow
{
    Q_OBJECT

public:
    explicit InsulcoatMainWindow(QWidget *parent = nullptr);

    static QString titleText();

private:
    InsulcoatTitle *title = nullptr;
    InsulcoatBody *body = nullptr;
    CalcSheet *sheet = nullptr;
};
