#include "sheetdialogs.h"

#include "sheetstore.h"
#include "sheettablemodel.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

SheetDialogs::BusyCursor::BusyCursor()
{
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
    return box.clickedButton() == yes;
}

bool SheetDialogs::readAll(QWidget *parent, SheetTableModel *model, SheetStore *store)
{
    if (!model->isLoading())
        return true;
    int items = 0;
    for (const SheetProject &project : store->projects()) {
        if (project.id == model->project())
            items = project.itemCount;
    }
    QProgressDialog progress(QStringLiteral("正在读取计算书…"), QStringLiteral("取消"), 0,
                             qMax(items, 1), parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    return model->finishLoading([&progress](int read) {
        progress.setValue(qMin(read, progress.maximum() - 1));
        return !progress.wasCanceled();
    });
}
