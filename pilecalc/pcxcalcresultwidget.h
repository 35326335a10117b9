#pragma once

#include "calculationprocedure.h"

#include <QWidget>

#include <array>

struct Calculation;
struct KindDescription;
class QLabel;
class QLayout;
class QLineEdit;
class VxClickLabel;

// A pile page's results: four read-only fields filled by index, under a
// title row with the feedback link.
class PcxCalcResultWidget : public QWidget, public CalculationView
{
    Q_OBJECT

public:
    explicit PcxCalcResultWidget(QWidget *parent);
    // Captioned by the kind's results: a kind may compute other quantities
    // than pile volume and section area at those indices.
    PcxCalcResultWidget(QWidget *parent, const KindDescription &kind);

    // 0 pile length, 1 pile volume, 2 section area, 3 earthwork volume;
    // other indices are ignored.
    void setResultText(int index, const QString &text);

    // Writes a calculation's four texts through setResultText, each with its
    // 计算式 as the tooltip, in the normal colour.
    void showCalculation(const Calculation &calculation) override;
    // After a refusal the figures stay, without a 计算式.
    void clearToolTips() override;
    // The four result fields in index order.
    QList<QLineEdit *> resultFields() const;

private Q_SLOTS:
    void slotExecuteURL();

private:
    // captions are in index order.
    void createChildren(const QStringList &captions);
    void createResultEdit(QLineEdit *edit);
    // The title row over the grid of captions and result fields.
    QLayout *createLayout(const QList<QLabel *> &captions) const;
    std::array<QLineEdit *, 4> resultEdits() const;

    QLabel *m_titleLabel = nullptr;
    VxClickLabel *m_feedbackLabel = nullptr;
    QLineEdit *m_pileLengthEdit = nullptr;
    QLineEdit *m_pileVolumeEdit = nullptr;
    QLineEdit *m_sectionAreaEdit = nullptr;
    QLineEdit *m_earthworkVolumeEdit = nullptr;
};
