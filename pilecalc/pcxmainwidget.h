/*
 * Declares the pile calculator's main window, which holds the title bar, the pile body and the
 * attached 计算书, and resizes itself when the body asks.
 */
#pragma once

#include "framewindow.h"

class CalcSheet;
class PcxBody;
class PcxTitle;

class PcxMainWidget : public FrameWindow
{
    Q_OBJECT

public:
    explicit PcxMainWidget(QWidget *parent = nullptr);

    static QString titleText();

private Q_SLOTS:
    void slotRsizeWidget(int nWidget, int nHeight);

private:
    PcxBody *m_body = nullptr;
    PcxTitle *m_title = nullptr;
    CalcSheet *m_sheet = nullptr;
};
