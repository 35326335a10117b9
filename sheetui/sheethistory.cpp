/*
 * Keeps an undo and redo list of named steps, each with its undo and redo functions and the items
 * it touches. m_done counts the applied steps: those before it can be undone, and those from it on
 * can be redone. A step whose function fails is dropped, not retried. Each outcome sends a status
 * message.
 */
#include "sheethistory.h"

void SheetHistory::record(const QString &name, const Change &undo, const Change &redo,
                          const QVector<qint64> &items)
{
    // Recording after undos discards the steps that could have been redone. For example, 5 steps
    // with 3 done leaves 3, and the new step makes 4.
    m_steps.resize(m_done);
    m_steps << Step{name, undo, redo, items};
    m_done = m_steps.size();
    Q_EMIT changed();
}

QString SheetHistory::undoName() const
{
    return canUndo() ? m_steps.at(m_done - 1).name : QString();
}

QString SheetHistory::redoName() const
{
    return canRedo() ? m_steps.at(m_done).name : QString();
}

void SheetHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    Q_EMIT changed();
}

bool SheetHistory::undo()
{
    // Emitted before any check, even when there is nothing to undo.
    Q_EMIT aboutToApply();
    if (!canUndo()) {
        Q_EMIT message(QStringLiteral("没有可撤销的操作。"));
        return false;
    }
    const Step step = m_steps.at(m_done - 1);
    if (!step.undo()) {
        // Set aside, so that it never blocks the older steps behind it.
        Q_EMIT message(QStringLiteral("无法撤销“%1”：%2。这一步已略过，可继续撤销更早的操作。")
                           .arg(step.name, reason()));
        // m_done drops with the removal, so the next undo tries the step before.
        m_steps.remove(m_done - 1);
        --m_done;
        Q_EMIT changed();
        return false;
    }
    --m_done;
    Q_EMIT message(QStringLiteral("已撤销：%1。按 Ctrl+Shift+Z 可重做。").arg(step.name));
    Q_EMIT changed();
    Q_EMIT applied(step.items);
    return true;
}

bool SheetHistory::redo()
{
    Q_EMIT aboutToApply();
    if (!canRedo()) {
        Q_EMIT message(QStringLiteral("没有可重做的操作。"));
        return false;
    }
    const Step step = m_steps.at(m_done);
    if (!step.redo()) {
        Q_EMIT message(QStringLiteral("无法重做“%1”：%2。这一步已略过。").arg(step.name, reason()));
        // m_done stays the same, so the following step takes the failed one's place and is next to
        // redo.
        m_steps.remove(m_done);
        Q_EMIT changed();
        return false;
    }
    ++m_done;
    Q_EMIT message(QStringLiteral("已重做：%1。").arg(step.name));
    Q_EMIT changed();
    Q_EMIT applied(step.items);
    return true;
}

QString SheetHistory::reason() const
{
    // m_reason, when set, gives its own explanation; an empty one falls back to the general
    // wording.
    const QString why = m_reason ? m_reason() : QString();
    return why.isEmpty() ? QStringLiteral("计算书已被改动或无法写入") : why;
}
