/*
 * Declares the title bar that shows the pile calculator's title.
 */
#pragma once

#include "titlebar.h"

class PcxTitle : public TitleBar
{
    Q_OBJECT

public:
    explicit PcxTitle(QWidget *parent);
};
