#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

// What the 计算书 window has changed while it is open, to be undone and
// redone in order (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y). Each step knows how to
// go back and forth through the store; a step that fails stays where it was
// and the failure is told.
class SheetHistory : public QObject
{
    Q_OBJECT

public:
    using Change = std::function<bool()>;

    explicit SheetHistory(QObject *parent) : QObject(parent) {}

    // A change just made: what takes it back and what makes it again. A new
    // change drops what was undone.
    // items: those the step changes, selected again once it is undone or
    // redone, so that the next Delete never meets an unrelated row.
    void record(const QString &name, const Change &undo, const Change &redo,
                const QVector<qint64> &items = {});
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    QString undoName() const;
    QString redoName() const;
    void clear();
    // Why the last step failed, told with it (the store's last error).
    void setReason(const std::function<QString()> &reason) { m_reason = reason; }

Q_SIGNALS:
    void message(const QString &text);
    void changed();
    // An undo or redo is about to be made.
    void aboutToApply();
    // A step was undone or redone: the items it changed.
    void applied(const QVector<qint64> &items);

public Q_SLOTS:
    bool undo();
    bool redo();

private:
    struct Step
    {
        QString name;
        Change undo;
        Change redo;
        QVector<qint64> items;
    };

    QString reason() const;

    QVector<Step> m_steps;
    std::function<QString()> m_reason;
    int m_done = 0; // steps [0, m_done) are in effect
};
