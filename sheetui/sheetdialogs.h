#pragma once

class QString;
class QWidget;
class SheetStore;
class SheetTableModel;

namespace SheetDialogs {

// Asks before something is deleted or discarded: the action's own button
// and 取消, with 取消 the default, so that Enter never destroys anything.
bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &action);

// Reads the rest of the current project before an action that needs all of
// it; past half a second a progress dialog shows, whose 取消 gives false.
bool readAll(QWidget *parent, SheetTableModel *model, SheetStore *store);

} // namespace SheetDialogs
