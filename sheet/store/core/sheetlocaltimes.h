#pragma once

#include <QDateTime>

// A local time for each of many creation times without asking the time zone
// each time (which reads /etc/localtime). A day that ends with the offset it
// began with has that offset throughout, as no zone changes its offset twice
// in a day and back; a day with a change is asked a quarter of an hour at a
// time, the finest step at which any zone's offset changes.
class SheetLocalTimes
{
public:
    QDateTime at(qint64 msecs)
    {
        if (msecs < m_from || msecs >= m_to)
            settle(msecs);
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_offset);
    }

private:
    static constexpr qint64 QuarterMs = 15 * 60 * 1000;
    static constexpr qint64 DayMs = 24 * 60 * 60 * 1000;

    static qint64 floorTo(qint64 msecs, qint64 step)
    {
        return (msecs >= 0 ? msecs / step : (msecs + 1) / step - 1) * step;
    }
    static int offsetAt(qint64 msecs)
    {
        return QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc();
    }
    void settle(qint64 msecs)
    {
        const qint64 day = floorTo(msecs, DayMs);
        m_offset = offsetAt(day);
        if (offsetAt(day + DayMs - 1) == m_offset) {
            m_from = day;
            m_to = day + DayMs;
            return;
        }
        m_from = floorTo(msecs, QuarterMs);
        m_to = m_from + QuarterMs;
        m_offset = offsetAt(m_from);
    }

    qint64 m_from = 0;
    qint64 m_to = 0;
    int m_offset = 0;
};
