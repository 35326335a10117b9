#pragma once

#include "sheet/model/sheetexportjob.h"

// Tells an export's caller how far it got, now and then rather than per row,
// and whether it wants to go on.
class SheetExportProgress
{
public:
    using Callback = std::function<bool(qint64 done, qint64 total)>;

    SheetExportProgress(Callback callback, qint64 total);

    // One more unit done; false once the caller has cancelled.
    bool advance(qint64 units = 1);
    // What a cancelled export reports.
    static SheetExportReport cancelled();

private:
    Callback m_callback;
    qint64 m_total;
    qint64 m_done = 0;
    qint64 m_nextCall = 0;
};
