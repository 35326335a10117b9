#pragma once

#include <QList>
#include <QObject>

class QLineEdit;

// Watches a page's inputs: as soon as one changes, the results that are
// shown were computed from other inputs and turn grey until the next
// calculation succeeds.
class StaleMarker : public QObject
{
    Q_OBJECT

public:
    StaleMarker(const QList<QLineEdit *> &inputs, const QList<QLineEdit *> &results,
                QObject *parent);

public Q_SLOTS:
    // Also for what else a result depends on, such as a selector.
    void markStale();

private:
    QList<QLineEdit *> m_results;
};
