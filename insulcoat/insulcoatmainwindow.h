#pragma once

#include "framewindow.h"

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
};
