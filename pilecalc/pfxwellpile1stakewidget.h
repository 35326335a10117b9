#pragma once

#include <QWidget>

class PcxCalcResultWidget;
class QLineEdit;

// The input page of the well pile I: shaft, widening, bell and pointed end.
class PfxWellPile1StakeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PfxWellPile1StakeWidget(QWidget *parent);

private Q_SLOTS:
    void calc();

private:
    QLineEdit *m_countEdit = nullptr;
    QLineEdit *m_h1Edit = nullptr;
    QLineEdit *m_h2Edit = nullptr;
    QLineEdit *m_h3Edit = nullptr;
    QLineEdit *m_h4Edit = nullptr;
    QLineEdit *m_d1Edit = nullptr;
    QLineEdit *m_d2Edit = nullptr;
    PcxCalcResultWidget *m_resultWidget = nullptr;
};
