/*
 * Declares the title bar subclass, whose only addition is a constructor taking the parent.
 */
#pragma once

#include "titlebar.h"

class InsulcoatTitle : public TitleBar
{
    Q_OBJECT

public:
    explicit InsulcoatTitle(QWidget *parent);
};
