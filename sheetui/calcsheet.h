#pragma once

#include "sheetstore.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QMessageBox;
class QProgressDialog;
class QWidget;
class SheetWindow;
struct Calculation;

// What a main window needs of the 计算书: start() once the window is shown,
// record() after each calculation that showed results, showWindow() for the
// title bar's link. Problems with the file are told to the user once, in a
// message box over the main window, after which the typing goes on where it
// was; calculating never depends on the file. Closing the main window while
// calculations still wait to be written asks first.
class CalcSheet : public QObject
{
    Q_OBJECT

public:
    // An empty path stands for SheetStore::defaultPath().
    CalcSheet(const QString &programTitle, QWidget *mainWindow, const QString &path = QString());
    ~CalcSheet() override;

    SheetStore *store() const { return m_store; }
    // A carry-over that takes longer than this shows its progress.
    static constexpr int CarryOverDialogDelayMs = 500;
    // Defined where SheetWindow is complete, so including this header needs no more.
    SheetWindow *window() const;

public Q_SLOTS:
    void start();
    void record(const Calculation &calculation);
    void showWindow();

private:
    void tellUser(SheetStore::Notice kind, const QString &path);
    void returnFocus(QWidget *before);
    void placeWindow();
    void showCarryOver();
    void endCarryOver();

    QString m_programTitle;
    QPointer<QWidget> m_mainWindow;
    SheetStore *m_store;
    QPointer<SheetWindow> m_window;
    QPointer<QProgressDialog> m_carryOver;
    QPointer<QMessageBox> m_writeNotice;
};
