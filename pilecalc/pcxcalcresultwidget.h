#pragma once

#include "calculationprocedure.h"

#include <QWidget>

#include <QVector>

struct Calculation;
struct KindDescription;
class QLabel;
class QLayout;
class QLineEdit;
class VxClickLabel;

// A pile page's results: read-only fields filled by index, under a title row
// with the feedback link. Four by default; a kind's panel has one per result
// its description lists, captioned by it.
class PcxCalcResultWidget : public QWidget, public CalculationView
{
    Q_OBJECT

public:
    explicit PcxCalcResultWidget(QWidget *parent);
    // Captioned by the kind's results: a kind may compute other quantities
    // than pile volume and section area at those indices.
    PcxCalcResultWidget(QWidget *parent, const KindDescription &kind);

    // By default 0 pile length, 1 pile volume, 2 section area, 3 earthwork
    // volume; a kind's panel in the order of its results. Other indices are
    // ignored.
    void setResultText(int index, const QString &text);

    // Writes a calculation's texts through setResultText, each with its
    // 计算式 as the tooltip, in the normal colour.
    void showCalculation(const Calculation &calculation) override;
    // After a refusal the figures stay, without a 计算式.
    void clearToolTips() override;
    // The result fields in index order.
    QList<QLineEdit *> resultFields() const;

private Q_SLOTS:
    void slotExecuteURL();

private:
    // captions are in index order.
    void createChildren(const QStringList &captions);
    void createResultEdit(QLineEdit *edit);
    // The title row over the grid of captions and result fields.
    QLayout *createLayout(const QList<QLabel *> &captions) const;

    QLabel *m_titleLabel = nullptr;
    VxClickLabel *m_feedbackLabel = nullptr;
    QVector<QLineEdit *> m_resultEdits; // in index order
};
