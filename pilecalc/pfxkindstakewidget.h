#pragma once

#include <QWidget>

#include <vector>

class PcxCalcResultWidget;
class QLineEdit;
struct KindDescription;

// The input page of a pile kind that has no page class of its own, built
// from its description alone: the same drawing, fields, button and result
// panel as every pile page, its fields held in field order.
class PfxKindStakeWidget : public QWidget
{
    Q_OBJECT

public:
    PfxKindStakeWidget(const KindDescription &kind, QWidget *parent);

private Q_SLOTS:
    void calc();

private:
    const KindDescription &m_kind;
    std::vector<QLineEdit *> m_fields;
    PcxCalcResultWidget *m_resultWidget = nullptr;
};
