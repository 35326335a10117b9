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

private Q_SLOTS:
    void markStale();

private:
    QList<QLineEdit *> m_results;
};
