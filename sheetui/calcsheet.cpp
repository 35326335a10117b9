#include "calcsheet.h"

#include "kindpageopener.h"
#include "sheet/model/sheettypedline.h"
#include "sheet/store/server/sheetserverchoice.h"
#include "sheetcloseguard.h"
#include "sheetnoticetext.h"
#include "sheetserverdialog.h"
#include "sheetserverwatch.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace {

// Items read at a time when numbering one.
constexpr int NumberingSlice = 2000;

bool isField(const QWidget *widget)
{
    const auto *field = qobject_cast<const QLineEdit *>(widget);
    return field && !field->isReadOnly() && field->isVisible() && field->isEnabled();
}

// The first input field of the page in view, in the window's Tab order.
QWidget *firstField(QWidget *window)
{
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (isField(widget) && window->isAncestorOf(widget))
            return widget;
    }
    return nullptr;
}

} // namespace

CalcSheet::CalcSheet(const QString &programTitle, QWidget *mainWindow, const QString &path)
    : QObject(mainWindow), m_programTitle(programTitle), m_mainWindow(mainWindow),
      m_store(makeStore(path))
{
    wireStore();
    if (mainWindow) {
        m_closeGuard = new SheetCloseGuard(m_store, mainWindow);
        // On only while an item is changed: Esc means nothing else there.
        m_leaveEditing = new QShortcut(QKeySequence(Qt::Key_Escape), mainWindow);
        m_leaveEditing->setEnabled(false);
        connect(m_leaveEditing, &QShortcut::activated, this, &CalcSheet::leaveEditing);
    }
}

// The file at path; without one, the server this program was pointed at,
// else its own file.
SheetStore *CalcSheet::makeStore(const QString &path)
{
    const QString server = path.isEmpty() ? SheetServerChoice::current() : QString();
    if (server.isEmpty())
        return new SheetStore(path, this);
    QString error;
    const SheetServer parsed = SheetServer::parse(server, &error);
    if (parsed.isValid())
        return new SheetStore(parsed, this);
    // A kept choice that no longer reads: the file, and the user is told.
    QTimer::singleShot(0, this, [this, error] { tellBeside(error); });
    return new SheetStore(path, this);
}

void CalcSheet::wireStore()
{
    connect(m_store, &SheetStore::notice, this, &CalcSheet::tellUser);
    // Carrying a damaged file over runs beside the calculators, which go on.
    m_store->setCarryOverInBackground(true);
    connect(m_store, &SheetStore::carryOverStarted, this, &CalcSheet::showCarryOver);
    connect(m_store, &SheetStore::carryOverFinished, this, &CalcSheet::endCarryOver);
    connect(m_store, &SheetStore::itemsChanged, this, &CalcSheet::followEditedItem);
    m_serverWatch = m_store->isServer() ? new SheetServerWatch(m_store, m_mainWindow) : nullptr;
}

// 服务器…: the choice is kept for the next start and taken now, unless
// calculations still wait for the store in use.
void CalcSheet::chooseStore()
{
    const QString inUse = m_store->isServer() ? m_store->server().text() : QString();
    // Shown as in use (a run pointed at a server by --sheet-server too).
    SheetServerDialog dialog(m_store, inUse, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString chosen = dialog.chosenServer();
    if (chosen == inUse)
        return;
    if (!SheetServerChoice::keep(chosen)) {
        sayInWindow(QStringLiteral("无法保存这个选择：%1 不能写入。")
                        .arg(QDir::toNativeSeparators(SheetServerChoice::keptPath())));
        return;
    }
    if (m_store->pendingCount() > 0) {
        sayInWindow(QStringLiteral("还有 %1 项等待写入现在的计算书：写入后再换，"
                                   "或重新启动程序后使用新的选择。")
                        .arg(m_store->pendingCount()));
        return;
    }
    leaveEditing();
    // Asked from the window itself: it goes once its click is done.
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
    SheetStore *old = m_store;
    m_store = makeStore(QString());
    wireStore();
    if (m_closeGuard)
        m_closeGuard->setStore(m_store);
    m_store->open();
    Q_EMIT storeReplaced(m_store);
    old->deleteLater();
    showWindow();
}

CalcSheet::~CalcSheet()
{
    // A top-level window of its own: nobody else deletes it.
    delete m_window;
}

SheetWindow *CalcSheet::window() const
{
    return m_window;
}

void CalcSheet::start()
{
    m_store->open();
}

void CalcSheet::setPageOpener(KindPageOpener *opener)
{
    m_opener = opener;
}

void CalcSheet::record(const Calculation &calculation)
{
    const qint64 edited = m_editedItem;
    const int number = m_editedNumber;
    const qint64 version = m_editedVersion;
    const bool sameKind = calculation.kindId == m_editedKind;
    if (edited != 0 && sameKind && !m_store->autoRecord()) {
        // Trying figures changes nothing: 记入 puts the latest in the item's place.
        m_latest = calculation;
        m_hasLatest = true;
        sayInWindow(QStringLiteral("已算出，第 %1 项未改动：需要时按“记入” (Ctrl+Enter) 修改它。")
                        .arg(number));
        return;
    }
    leaveEditing();
    if (edited != 0 && sameKind) {
        replaceEdited(edited, number, version, calculation);
        return;
    }
    if (!m_store->autoRecord()) {
        m_latest = calculation;
        m_hasLatest = true;
        sayInWindow(QStringLiteral("已算出“%1”，未记入：需要时按“记入” (Ctrl+Enter)。")
                        .arg(calculation.kindTitle));
        return;
    }
    m_store->append(calculation);
}

void CalcSheet::recordLatest()
{
    if (!m_hasLatest) {
        sayInWindow(QStringLiteral("计算器中还没有未记入的计算结果。"));
        return;
    }
    if (m_editedItem != 0 && m_latest.kindId == m_editedKind) {
        const qint64 edited = m_editedItem;
        const int number = m_editedNumber;
        const qint64 version = m_editedVersion;
        leaveEditing();
        m_hasLatest = false;
        replaceEdited(edited, number, version, m_latest);
        return;
    }
    const int before = m_store->pendingCount();
    if (m_store->append(m_latest)) {
        m_hasLatest = false;
        sayInWindow(QStringLiteral("已记入“%1”。").arg(m_latest.kindTitle));
    } else if (m_store->pendingCount() > before) {
        m_hasLatest = false; // waits to be written, in order, as any other
    } else {
        sayInWindow(QStringLiteral("这次计算已记入过，没有再记。"));
    }
}

void CalcSheet::replaceEdited(qint64 itemId, int itemNumber, qint64 version,
                              const Calculation &calculation)
{
    if (!isShown(m_store->item(itemId))) {
        // Deleted by another running copy meanwhile: kept as a new item, so
        // that nothing computed is lost.
        m_store->append(calculation);
        tellBeside(QStringLiteral("第 %1 项已不在计算书中（可能已在另一个窗口中删除），"
                                  "这次计算已作为新的一项记入。")
                       .arg(itemNumber));
        return;
    }
    const Calculation before = m_store->keptCalculation(itemId);
    if (m_store->replaceItem(itemId, calculation, SheetExpectation::onVersion(version))) {
        if (m_window)
            m_window->keepReplacement(itemId, itemNumber, before, calculation);
        Q_EMIT itemReplaced(itemNumber);
        sayInWindow(QStringLiteral("已修改第 %1 项。").arg(itemNumber));
        return;
    }
    // The item stays as it was, and the next 计算 tries again.
    const QString reason = m_store->lastError();
    // Told now, and shown in the window: the next 计算 is made on what is there.
    enterEditing(itemId, calculation.kindId, itemNumber, m_store->item(itemId).version);
    tellBeside(QStringLiteral("无法修改计算书的第 %1 项：%2\n"
                              "第 %1 项保持原样，这次计算的结果没有记入。"
                              "可以再按 计算 重试，或按 Esc 放弃修改。")
                   .arg(itemNumber)
                   .arg(reason));
}

void CalcSheet::editItem(qint64 itemId)
{
    m_store->open();
    const SheetItem item = m_store->item(itemId);
    int number = 0;
    if (isShown(item)) {
        // The window asking shows the item: its rows are read already.
        number = numberInWindow(itemId);
        if (number == 0)
            number = numberInStore(item);
    }
    QString refusal;
    if (number == 0)
        refusal = QStringLiteral("这一项已不在计算书中（可能已在另一个窗口中删除），不能修改。");
    else if (SheetTypedLine::isTypedLine(item))
        refusal = QStringLiteral("第 %1 项是在计算书中输入的行，请在计算书中修改。").arg(number);
    else if (!m_opener || !m_opener->hasKind(item.kindId))
        refusal = QStringLiteral("第 %1 项（%2）不是本程序的计算，不能在这里修改。")
                      .arg(number)
                      .arg(item.kindTitle);
    else if (item.inputTexts.isEmpty())
        refusal = QStringLiteral("这一项由旧版本记入，没有保存输入值，不能修改。");
    else if (!m_opener->openKind(item.kindId, item.inputTexts))
        refusal = QStringLiteral("第 %1 项的输入值不能填入计算页面，不能修改。").arg(number);
    if (!refusal.isEmpty()) {
        if (!sayInWindow(refusal))
            tellBeside(refusal);
        return;
    }
    enterEditing(item.id, item.kindId, number, item.version);
    sayInWindow(QStringLiteral("第 %1 项已在计算页面中打开：改好输入值后按 计算 即修改这一项，"
                               "按 Esc 不修改。")
                    .arg(number));
    bringMainWindowForward();
}

void CalcSheet::enterEditing(qint64 itemId, const QString &kindId, int itemNumber, qint64 version)
{
    m_editedItem = itemId;
    m_editedVersion = version;
    m_editedKind = kindId;
    m_editedNumber = itemNumber;
    if (m_leaveEditing)
        m_leaveEditing->setEnabled(true);
    Q_EMIT editingChanged(itemNumber);
}

void CalcSheet::leaveEditing()
{
    if (m_editedItem == 0)
        return;
    m_editedItem = 0;
    m_editedKind.clear();
    m_editedNumber = 0;
    m_editedVersion = 0;
    if (m_leaveEditing)
        m_leaveEditing->setEnabled(false);
    Q_EMIT editingChanged(0);
}

void CalcSheet::kindShown(const QString &kindId)
{
    if (kindId != m_editedKind)
        leaveEditing();
}

// Rows deleted or moved in the window renumber the item, or take it away.
void CalcSheet::followEditedItem()
{
    if (m_editedItem == 0)
        return;
    const SheetItem item = m_store->item(m_editedItem);
    // Read from the store: the window reads its rows again after this.
    const int number = isShown(item) ? numberInStore(item) : 0;
    if (number == 0) {
        const int was = m_editedNumber;
        leaveEditing();
        sayInWindow(QStringLiteral("第 %1 项已删除，不再修改它。").arg(was));
    } else if (number != m_editedNumber) {
        m_editedNumber = number;
        Q_EMIT editingChanged(number);
    }
}

bool CalcSheet::isShown(const SheetItem &item) const
{
    if (item.id == 0 || item.results.isEmpty())
        return false;
    for (const SheetProject &project : m_store->projects(false)) {
        if (project.id == item.projectId)
            return true;
    }
    return false;
}

int CalcSheet::numberInWindow(qint64 itemId) const
{
    if (!m_window)
        return 0;
    for (const SheetRow &row : m_window->model()->rows()) {
        if (row.itemId == itemId)
            return row.itemNumber;
    }
    return 0;
}

// A slice at a time, without what only the window shows: a large project is
// read no further than the item.
int CalcSheet::numberInStore(const SheetItem &item) const
{
    qint64 after = 0;
    int first = 1;
    for (;;) {
        const QVector<SheetRow> slice = m_store->rows(item.projectId, after, NumberingSlice, first,
                                                      SheetStore::RowDetail::Export);
        if (slice.isEmpty())
            return 0;
        for (const SheetRow &row : slice) {
            if (row.itemId == item.id)
                return row.itemNumber;
        }
        after = slice.constLast().order;
        first = slice.constLast().itemNumber + 1;
    }
}

void CalcSheet::bringMainWindowForward()
{
    if (!m_mainWindow)
        return;
    if (m_mainWindow->isMinimized())
        m_mainWindow->showNormal();
    else
        m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    if (QWidget *field = firstField(m_mainWindow))
        field->setFocus(Qt::OtherFocusReason);
}

bool CalcSheet::sayInWindow(const QString &text)
{
    auto *status =
        m_window ? m_window->findChild<QLabel *>(QStringLiteral("statusLabel")) : nullptr;
    if (!status)
        return false;
    status->setText(text);
    status->setToolTip(text);
    return true;
}

void CalcSheet::tellBeside(const QString &text)
{
    showBeside(m_editNotice, QStringLiteral("sheetEditNotice"), text);
}

// Not modal: the calculator stays in use, and what was typed goes on there.
void CalcSheet::showBeside(QPointer<QMessageBox> &notice, const QString &name, const QString &text)
{
    QWidget *before = m_mainWindow ? m_mainWindow->focusWidget() : nullptr;
    if (notice)
        notice->close();
    notice = new QMessageBox(QMessageBox::Information, QStringLiteral("计算书"), text,
                             QMessageBox::Ok, m_mainWindow);
    notice->setObjectName(name);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowModality(Qt::NonModal);
    // Never takes the keys being typed into the calculator.
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    const bool typing = m_mainWindow && m_mainWindow->isActiveWindow();
    notice->show();
    if (typing)
        m_mainWindow->activateWindow();
    returnFocus(before);
}

void CalcSheet::showWindow()
{
    m_store->open();
    // What could not be written before may go now.
    m_store->retryPending();
    if (!m_window) {
        m_window = new SheetWindow(m_store, m_programTitle);
        connect(m_window, &SheetWindow::serverRequested, this, &CalcSheet::chooseStore);
        connect(m_window, &SheetWindow::passwordRequested, this, [this] {
            if (m_serverWatch)
                m_serverWatch->ask();
        });
        connect(m_window, &SheetWindow::editRequested, this, &CalcSheet::editItem);
        connect(m_window, &SheetWindow::recordRequested, this, &CalcSheet::recordLatest);
        if (!m_window->hasSavedGeometry())
            placeWindow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Shown only when the carry-over takes longer than a moment; not modal, so
// the calculators stay in use (their results wait until it is done).
void CalcSheet::showCarryOver()
{
    m_carryOver = new QProgressDialog(m_mainWindow);
    m_carryOver->setWindowTitle(QStringLiteral("计算书"));
    m_carryOver->setLabelText(QStringLiteral("计算书文件已损坏，正在把能读出的计算移入新的计算书…\n"
                                             "可以继续计算，结果会在完成后写入。"));
    m_carryOver->setCancelButton(nullptr);
    m_carryOver->setRange(0, 0);
    m_carryOver->setWindowModality(Qt::NonModal);
    m_carryOver->setMinimumDuration(CarryOverDialogDelayMs);
    m_carryOver->setValue(0);
}

void CalcSheet::endCarryOver()
{
    delete m_carryOver;
}

// First time only: centred on the main window's screen.
void CalcSheet::placeWindow()
{
    QScreen *screen = m_mainWindow ? m_mainWindow->screen() : nullptr;
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(), m_window->size().boundedTo(area.size() * 0.9));
    frame.moveCenter(area.center());
    m_window->setGeometry(frame);
    // The rest (the frame's own size) once it is shown: SheetWindow::showEvent.
}

void CalcSheet::tellUser(SheetStore::Notice kind, const QString &path)
{
    const QString text = SheetNoticeText::of(kind, *m_store, path);
    // A write that fails comes in the middle of work: told beside the
    // calculator, which stays in use, so that no press of 计算 meant for it
    // is taken by the message instead.
    if (kind == SheetStore::Notice::ServerUnreachable && m_serverWatch)
        m_serverWatch->serverAway();
    // A password is asked for instead.
    if (kind == SheetStore::Notice::ServerUnreachable && m_store->serverNeedsPassword())
        return;
    if (kind == SheetStore::Notice::WriteFailed || kind == SheetStore::Notice::ServerUnreachable ||
        (kind == SheetStore::Notice::ReadOnly && m_store->isServer())) {
        showBeside(m_writeNotice, QStringLiteral("sheetWriteNotice"), text);
        return;
    }
    // Told after the current event, so a calculation in progress finishes first.
    QTimer::singleShot(0, this, [this, text]() {
        QWidget *before = m_mainWindow ? m_mainWindow->focusWidget() : nullptr;
        QMessageBox::information(m_mainWindow, QStringLiteral("计算书"), text);
        returnFocus(before);
    });
}

// Typing goes on where it was, or in the page's first field: never nowhere.
void CalcSheet::returnFocus(QWidget *before)
{
    if (!m_mainWindow || !m_mainWindow->isVisible())
        return;
    QWidget *field = isField(before) ? before : firstField(m_mainWindow);
    m_mainWindow->activateWindow();
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}
