#pragma once

#include "calculation.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Small records the store keeps about itself between calls.

// The calculation kept last and its project: the same pressed again in the
// same project adds nothing.
class SheetLastKept
{
public:
    bool repeats(const Calculation &calculation, qint64 project) const
    {
        return m_kept && m_project == project && calculation.sameInputs(m_calculation);
    }
    void keep(const Calculation &calculation, qint64 project)
    {
        m_calculation = calculation;
        m_project = project;
        m_kept = true;
    }
    // It was written into another project (its own was deleted meanwhile).
    void movedTo(qint64 project) { m_project = project; }
    // After a change that makes the same calculation worth keeping again.
    void forget() { m_kept = false; }

private:
    Calculation m_calculation;
    qint64 m_project = 0;
    bool m_kept = false;
};

// Reads that stopped before their end: counted, the first kept for the
// command line and the latest for a reader that compares the count before
// and after its own read.
class SheetReadFailures
{
public:
    void note(const QString &why, bool damaged)
    {
        if (m_first.isEmpty()) {
            m_first = why;
            m_firstDamaged = damaged;
        }
        m_latest = why;
        ++m_count;
    }
    QString first() const { return m_first; }
    bool firstWasDamage() const { return m_firstDamaged; }
    QString latest() const { return m_latest; }
    int count() const { return m_count; }

private:
    QString m_first;
    bool m_firstDamaged = false;
    QString m_latest;
    int m_count = 0;
};

// What was saved from a damaged file: items and rows shown, and whether its
// list of deleted rows could not be read whole.
struct SheetSalvage
{
    int items = 0;
    int rows = 0;
    bool deletionsUnread = false;
};

// A file whose log could not be read in place (a read-only folder) is read
// from this copy; kept while the store may read it.
struct SheetReadCopy
{
    std::shared_ptr<QTemporaryDir> folder;
    QString of; // the file copied
};
