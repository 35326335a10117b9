#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

// Watches for application-modal message boxes and closes each one with its
// first button, recording what it said, so that no test ever hangs on one.
class ModalCloser : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString title;
        QString text;
        QStringList buttons;
        bool hasDefaultButton = false;
    };

    explicit ModalCloser(QObject *parent = nullptr);

    const QList<Seen> &seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

private:
    void closeModal();

    QTimer *m_timer;
    QList<Seen> m_seen;
};
