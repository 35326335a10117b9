#pragma once

#include <QWidget>

class PcxCalcResultWidget;
class QLineEdit;

// The input page of the circular pile closed by a spherical cap.
class PfxCirculeBallStakeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PfxCirculeBallStakeWidget(QWidget *parent);

private Q_SLOTS:
    void calc();

private:
    QLineEdit *m_countEdit = nullptr;
    QLineEdit *m_hEdit = nullptr;
    QLineEdit *m_h1Edit = nullptr;
    QLineEdit *m_dEdit = nullptr;
    PcxCalcResultWidget *m_resultWidget = nullptr;
};
