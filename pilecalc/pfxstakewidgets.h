#pragma once

#include <QWidget>

class PcxCalcResultWidget;
class QLineEdit;

// The pile input pages that keep a class of their own: each holds its fields
// by name and is built from its kind's description, like every pile page
// (see pilepagebuilder.h). A kind without a class here gets a
// PfxKindStakeWidget.

// The rectangular pile: a prism ending in a pyramid tip.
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

// The circular pile: a cylinder ending in a cone.
class PfxCirculeStakeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PfxCirculeStakeWidget(QWidget *parent);

private Q_SLOTS:
    void calc();

private:
    QLineEdit *m_countEdit = nullptr;
    QLineEdit *m_hEdit = nullptr;
    QLineEdit *m_h1Edit = nullptr;
    QLineEdit *m_dEdit = nullptr;
    PcxCalcResultWidget *m_resultWidget = nullptr;
};

// The circular pile closed by a spherical cap.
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

// The well pile I: shaft, widening, bell and pointed end.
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

// The well pile II: a narrow shaft on a bulb.
class PfxWellPile2StakeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PfxWellPile2StakeWidget(QWidget *parent);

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
