#include "calcsheet.h"

#include "sheetcloseguard.h"
#include "sheetwindow.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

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
      m_store(new SheetStore(path, this))
{
    connect(m_store, &SheetStore::notice, this, &CalcSheet::tellUser);
    // Carrying a damaged file over runs beside the calculators, which go on.
    m_store->setCarryOverInBackground(true);
    connect(m_store, &SheetStore::carryOverStarted, this, &CalcSheet::showCarryOver);
    connect(m_store, &SheetStore::carryOverFinished, this, &CalcSheet::endCarryOver);
    if (mainWindow)
        new SheetCloseGuard(m_store, mainWindow);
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

void CalcSheet::record(const Calculation &calculation)
{
    m_store->append(calculation);
}

void CalcSheet::showWindow()
{
    m_store->open();
    // What could not be written before may go now.
    m_store->retryPending();
    if (!m_window) {
        m_window = new SheetWindow(m_store, m_programTitle);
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
    const QString file = QDir::toNativeSeparators(path);
    const QString memoryOnly =
        QStringLiteral("本次运行的计算结果只记在内存中，关闭程序后不再保留。");
    QString text;
    switch (kind) {
    case SheetStore::Notice::MovedAside:
        text = QStringLiteral("计算书文件已损坏，已另存为 %1，并新建了计算书。").arg(file);
        if (m_store->salvagedCount() > 0)
            text += QStringLiteral("从损坏的文件中读出的 %1 项计算（%2 行）已移入新的计算书。")
                        .arg(m_store->salvagedCount())
                        .arg(m_store->salvagedRowCount());
        if (m_store->salvageMayShowDeleted())
            text += QStringLiteral("损坏的文件中已删除行的记录无法完整读出，"
                                   "已删除的行可能重新出现，请检查。");
        break;
    case SheetStore::Notice::NewerVersion:
        text = QStringLiteral("计算书文件 %1 由较新版本的程序建立，本程序不会改动它。").arg(file) +
               memoryOnly;
        break;
    case SheetStore::Notice::Unavailable:
        text = QStringLiteral("无法打开或建立计算书文件 %1。").arg(file) + memoryOnly;
        break;
    case SheetStore::Notice::WriteFailed:
        text = QStringLiteral("暂时无法写入计算书文件 %1：%2\n"
                              "刚才的计算结果暂存在内存中，能写入时按顺序补写；"
                              "标题栏的“计算书”显示等待写入的项数。计算不受影响。")
                   .arg(file, m_store->pendingReason());
        break;
    case SheetStore::Notice::ReadOnly:
        text = QStringLiteral("计算书文件 %1 所在的文件夹不能写入，计算书只能查看。").arg(file) +
               memoryOnly;
        break;
    }
    // A write that fails comes in the middle of work: told beside the
    // calculator, which stays in use, so that no press of 计算 meant for it
    // is taken by the message instead.
    if (kind == SheetStore::Notice::WriteFailed) {
        QWidget *before = m_mainWindow ? m_mainWindow->focusWidget() : nullptr;
        if (m_writeNotice)
            m_writeNotice->close();
        m_writeNotice = new QMessageBox(QMessageBox::Information, QStringLiteral("计算书"), text,
                                        QMessageBox::Ok, m_mainWindow);
        m_writeNotice->setObjectName(QStringLiteral("sheetWriteNotice"));
        m_writeNotice->setAttribute(Qt::WA_DeleteOnClose);
        m_writeNotice->setWindowModality(Qt::NonModal);
        m_writeNotice->show();
        returnFocus(before);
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
