#include "calcsheet.h"

#include "sheetwindow.h"

#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

CalcSheet::CalcSheet(const QString &programTitle, QWidget *mainWindow, const QString &path)
    : QObject(mainWindow), m_programTitle(programTitle), m_mainWindow(mainWindow),
      m_store(new SheetStore(path, this))
{
    connect(m_store, &SheetStore::notice, this, &CalcSheet::tellUser);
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
    if (!m_window) {
        m_store->open();
        m_window = new SheetWindow(m_store, m_programTitle);
        if (m_mainWindow) {
            QFont font = m_mainWindow->font();
            font.setPointSize(qMax(font.pointSize(), 10));
            m_window->setFont(font);
        }
        if (!m_window->hasSavedGeometry())
            placeWindow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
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
        break;
    case SheetStore::Notice::NewerVersion:
        text = QStringLiteral("计算书文件 %1 由较新版本的程序建立，本程序不会改动它。").arg(file) +
               memoryOnly;
        break;
    case SheetStore::Notice::Unavailable:
        text = QStringLiteral("无法打开或建立计算书文件 %1。").arg(file) + memoryOnly;
        break;
    case SheetStore::Notice::WriteFailed:
        text = QStringLiteral("无法写入计算书文件 %1，刚才的计算结果没有记入计算书。计算不受影响。")
                   .arg(file);
        break;
    }
    // Told after the current event, so a calculation in progress finishes first.
    QTimer::singleShot(0, this, [this, text]() {
        QMessageBox::information(m_mainWindow, QStringLiteral("计算书"), text);
    });
}
