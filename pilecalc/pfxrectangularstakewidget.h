#pragma once

#include <QWidget>

class PcxCalcResultWidget;
class QLineEdit;

// The input page of the rectangular pile: a prism ending in a pyramid tip.
class PfxRectangularStakeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PfxRectangularStakeWidget(QWidget *parent);

private Q_SLOTS:
    void calc();

private:
    QLineEdit *m_countEdit = nullptr;
    QLineEdit *m_hEdit = nullptr;
    QLineEdit *m_h1Edit = nullptr;
    QLineEdit *m_aEdit = nullptr;
    QLineEdit *m_bEdit = nullptr;
    PcxCalcResultWidget *m_resultWidget = nullptr;
};
