#pragma once

#include <QWidget>

#include <vector>

class PcxCalcResultWidget;
class QLineEdit;
class QStringList;
struct KindDescription;

// The input page of a pile kind, built from its description alone: the
// drawing, the fields, the button and the result panel, its fields held in
// field order. Every pile page is one; the kinds that have always had a page
// class keep it as a subclass (pfxstakewidgets.h).
class PfxKindStakeWidget : public QWidget
{
    Q_OBJECT

public:
    PfxKindStakeWidget(const KindDescription &kind, QWidget *parent);

    // The texts in the fields, in field order, as typed; false, and nothing
    // changed, when a field would not take its text.
    bool fillInputs(const QStringList &texts);

private Q_SLOTS:
    void calc();

private:
    const KindDescription &m_kind;
    std::vector<QLineEdit *> m_fields;
    PcxCalcResultWidget *m_resultWidget = nullptr;
};
