/*
 * Builds a pile page from a kind description alone and keeps one field per input in m_fields. 计算
 * hands those fields and the result panel to runCalculation, and fillInputs writes kept texts into
 * them through KindPageOpener.
 */
#include "pfxkindstakewidget.h"

#include "calculationprocedure.h"
#include "kinddescription.h"
#include "kindpageopener.h"
#include "pcxcalcresultwidget.h"
#include "pilepagebuilder.h"

#include <QLineEdit>
#include <QPushButton>

PfxKindStakeWidget::PfxKindStakeWidget(const KindDescription &kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_fields(kind.inputs.size(), nullptr)
{
    // buildPilePage stores each new field through these addresses into m_fields. The initializer
    // sized that vector to the inputs, and it must not be resized afterwards, or these addresses
    // would go stale.
    std::vector<QLineEdit **> fields;
    for (QLineEdit *&field : m_fields)
        fields.push_back(&field);
    const PilePageParts parts = buildPilePage(this, m_kind, fields);
    m_resultWidget = parts.resultWidget;
    connect(parts.calcButton, &QPushButton::clicked, this, &PfxKindStakeWidget::calc);
}

void PfxKindStakeWidget::calc()
{
    runCalculation(this, m_kind, {m_fields.begin(), m_fields.end()}, *m_resultWidget);
}

bool PfxKindStakeWidget::fillInputs(const QStringList &texts)
{
    return KindPageOpener::fillFields(m_fields, texts);
}
