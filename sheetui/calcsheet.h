#pragma once

#include "sheet/store/sheetstore.h"

#include <QObject>
#include <QPointer>
#include <QString>

class KindPageOpener;
class SheetCloseGuard;
class SheetServerWatch;
class QMessageBox;
class QProgressDialog;
class QShortcut;
class QWidget;
class SheetWindow;
struct Calculation;

// What a main window needs of the 计算书: start() once the window is shown,
// record() after each calculation that showed results, showWindow() for the
// title bar's link. Problems with the file are told to the user once, in a
// message box over the main window, after which the typing goes on where it
// was; calculating never depends on the file. Closing the main window while
// calculations still wait to be written asks first.
//
// An item the 计算书 window asks to change opens in the main window's page of
// its kind (through the KindPageOpener) with its inputs; until the next 计算
// of that kind, which replaces the item in its place, the title bar says
// which item it changes. Esc or another page leaves it unchanged.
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

    // The main window's body, which opens an item's page; without one no
    // item is changed from here.
    void setPageOpener(KindPageOpener *opener);
    // The item the next 计算 of its kind replaces; 0 when it adds a new one.
    qint64 editedItem() const { return m_editedItem; }

public Q_SLOTS:
    void start();
    // A new item, or the edited item changed in place.
    void record(const Calculation &calculation);
    void showWindow();
    // Opens the item's page with its inputs, for the next 计算 to change it;
    // what cannot be changed here is told in the 计算书 window.
    void editItem(qint64 itemId);
    // The next 计算 adds a new item again.
    void leaveEditing();
    // The main window's body now shows this kind's page.
    void kindShown(const QString &kindId);
    // 记入: keeps the latest calculation held while 自动记入 is off.
    void recordLatest();
    // 服务器…: this program's file or a server, for now and the next start.
    void chooseStore();

Q_SIGNALS:
    // The 序号 of the item the next 计算 changes; 0 when there is none.
    void editingChanged(int itemNumber);
    // The item of this 序号 was changed in place.
    void itemReplaced(int itemNumber);
    // 服务器… chose another store: store() is now this one.
    void storeReplaced(SheetStore *store);

private:
    SheetStore *makeStore(const QString &path);
    void wireStore();
    void replaceEdited(qint64 itemId, int itemNumber, qint64 version,
                       const Calculation &calculation);
    // The latest calculation not kept (自动记入 off), for 记入.
    Calculation m_latest;
    bool m_hasLatest = false;
    void enterEditing(qint64 itemId, const QString &kindId, int itemNumber, qint64 version);
    void followEditedItem();
    // Whether the item has rows in a project that is there.
    bool isShown(const SheetItem &item) const;
    // The item's 序号 in its project, as rows() numbers it, from the rows the
    // window has read or from the store; 0 when it is not among them.
    int numberInWindow(qint64 itemId) const;
    int numberInStore(const SheetItem &item) const;
    void bringMainWindowForward();
    // In the 计算书 window's status line, where the request came from; false
    // when the window is not there.
    bool sayInWindow(const QString &text);
    // Beside the calculator, which stays in use.
    void tellBeside(const QString &text);
    void showBeside(QPointer<QMessageBox> &notice, const QString &name, const QString &text);
    void tellUser(SheetStore::Notice kind, const QString &path);
    void returnFocus(QWidget *before);
    void placeWindow();
    void showCarryOver();
    void endCarryOver();

    QString m_programTitle;
    QPointer<QWidget> m_mainWindow;
    SheetStore *m_store;
    SheetCloseGuard *m_closeGuard = nullptr;
    SheetServerWatch *m_serverWatch = nullptr;
    QPointer<SheetWindow> m_window;
    QPointer<QProgressDialog> m_carryOver;
    QPointer<QMessageBox> m_writeNotice;
    QPointer<QMessageBox> m_editNotice;
    KindPageOpener *m_opener = nullptr;
    QShortcut *m_leaveEditing = nullptr;
    qint64 m_editedItem = 0;
    QString m_editedKind;
    int m_editedNumber = 0;
    qint64 m_editedVersion = 0; // the item as it was opened: another's change since is refused
};
