/*
 * Connects every input's textChanged to markStale, which greys each listed result field that holds
 * text. showResultLine later turns them back.
 */
#include "stalemarker.h"

#include "resultfield.h"

#include <QLineEdit>

StaleMarker::StaleMarker(const QList<QLineEdit *> &inputs, const QList<QLineEdit *> &results,
                         QObject *parent)
    : QObject(parent), m_results(results)
{
    for (QLineEdit *input : inputs)
        connect(input, &QLineEdit::textChanged, this, &StaleMarker::markStale);
}

void StaleMarker::markStale()
{
    // Empty fields have nothing to mislead with.
    for (QLineEdit *result : qAsConst(m_results)) {
        if (!result->text().isEmpty())
            setResultStale(result, true);
    }
}
