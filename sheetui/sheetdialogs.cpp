/*
 * Dialog helpers for the 计算书: a scoped wait cursor, a confirmation box and readAll. readAll guards
 * actions that need the whole project. It first finishes reading through readRest, with a progress
 * dialog. A read error is then reported; otherwise holdsEveryRow compares the window's item rows
 * with the store's count and reads the project once more on a difference.
 */
#include "sheetdialogs.h"

#include "sheet/store/sheetstore.h"
#include "sheettablemodel.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

SheetDialogs::BusyCursor::BusyCursor()
{
    // Each BusyCursor pushes one override cursor and its destructor pops it, so nested ones stack
    // correctly.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

SheetDialogs::BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

bool SheetDialogs::confirm(QWidget *parent, const QString &title, const QString &text,
                           const QString &action)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(action, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Only a click on the action button gives true; Escape clicks 取消 and gives false.
    return box.clickedButton() == yes;
}

namespace {

bool readRest(QWidget *parent, SheetTableModel *model, SheetStore *store)
{
    if (!model->isLoading())
        return true;
    // The store's item count for this project sets the bar's length. It is at least 1, so an
    // unknown or empty project still gives a valid range.
    int items = 0;
    for (const SheetProject &project : store->projects()) {
        if (project.id == model->project())
            items = project.itemCount;
    }
    QProgressDialog progress(QStringLiteral("正在读取计算书…"), QStringLiteral("取消"), 0,
                             qMax(items, 1), parent);
    progress.setWindowModality(Qt::WindowModal);
    // Reads that end within 500 ms never show the dialog.
    progress.setMinimumDuration(500);
    return model->finishLoading([&progress](int read) {
        // The value is held one below the maximum, because reaching it would reset the dialog
        // while reading may go on. For example, with 1000 items and 1000 read, the bar stays at
        // 999.
        progress.setValue(qMin(read, progress.maximum() - 1));
        return !progress.wasCanceled();
    });
}

int shownRows(const SheetTableModel *model)
{
    int count = 0;
    for (const SheetRow &row : model->rows())
        count += row.isHeader() ? 0 : 1;
    return count;
}

// What the window read is held against the store's own count: an output
// that would hold fewer rows than the project is refused, never written as
// if whole. Another copy may have written since the rows were read, so a
// difference is first read again.
bool holdsEveryRow(QWidget *parent, SheetTableModel *model, SheetStore *store,
                   const QString &action)
{
    int kept = store->shownRowCount(model->project());
    // A negative count from the store means it cannot tell, so the check passes.
    if (kept < 0 || kept == shownRows(model))
        return true;
    // For example, the store says 120 and the window holds 118: the rows are read afresh and
    // completed by readRest before comparing again.
    model->reload();
    if (!readRest(parent, model, store))
        return false;
    kept = store->shownRowCount(model->project());
    const int read = shownRows(model);
    // After the second read, either a difference or a read error refuses the action.
    if (kept < 0 || (kept == read && model->readFailure().isEmpty()))
        return true;
    QMessageBox::warning(parent, QStringLiteral("读取计算书出错"),
                         QStringLiteral("计算书中这个工程有 %1 行，窗口只读到 %2 行，因此没有%3。"
                                        "\n\n%4")
                             .arg(kept)
                             .arg(read)
                             .arg(action, model->readFailure()));
    return false;
}

} // namespace

bool SheetDialogs::readAll(QWidget *parent, SheetTableModel *model, SheetStore *store,
                           const QString &action)
{
    if (!readRest(parent, model, store))
        return false;
    if (model->readFailure().isEmpty())
        return holdsEveryRow(parent, model, store, action);
    // The last row's item number tells how far reading got; it is 0 when nothing was read.
    const int items = model->rows().isEmpty() ? 0 : model->rows().constLast().itemNumber;
    QMessageBox::warning(parent, QStringLiteral("读取计算书出错"),
                         QStringLiteral("读取计算书时出错，只读到前 %1 项，因此没有%2。\n\n%3\n\n"
                                        "计算书文件可能已损坏。重新打开程序时会检查它，"
                                        "把损坏的文件移到一旁，并救出所有能读的内容。")
                             .arg(items)
                             .arg(action, model->readFailure()));
    return false;
}
