#pragma once

class QString;
class QWidget;
class SheetStore;
class SheetTableModel;

namespace SheetDialogs {

// The wait cursor while the store deletes or restores many rows in one
// statement, which reports no progress a dialog could show.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

template <class Work> auto busy(Work work)
{
    const BusyCursor cursor;
    return work();
}

// Asks before something is deleted or discarded: the action's own button
// and 取消, with 取消 the default, so that Enter never destroys anything.
bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &action);

// Reads the rest of the current project before an action that needs all of
// it; past half a second a progress dialog shows, whose 取消 gives false.
// False too when the reading stopped on an error (now or before): a message
// box then says so and that the action (导出, 打印 …) was not done, as it
// would have acted on part of the project.
bool readAll(QWidget *parent, SheetTableModel *model, SheetStore *store, const QString &action);

} // namespace SheetDialogs
