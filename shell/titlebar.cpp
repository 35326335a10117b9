#include "titlebar.h"

#include "fonthelper.h"
#include "hidpi.h"
#include "style.h"
#include "vxclicklabel.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

// Between the 计算书 link and the close cross, so that neither is hit for the other.
static constexpr int SheetLinkGap = 14;
// The link's widest text, in pixels at 100 %: the program's name keeps its room.
static constexpr int SheetLinkMaxWidth = 250;

TitleBar::TitleBar(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *titleLabel = new QLabel(title, this);
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(Style::TitlePixelSize);
    titleLabel->setFont(font);
    titleLabel->setStyleSheet(QStringLiteral("background:transparent;color:rgb(255, 255, 255)"));

    m_closeLabel = new VxClickLabel(this);
    m_closeLabel->setObjectName(QStringLiteral("closeLabel"));
    m_closeLabel->setAccessibleName(QStringLiteral("关闭"));
    m_closeLabel->setPixmap(loadDrawing(QStringLiteral(":/Resource/close")));
    connect(m_closeLabel, &VxClickLabel::clicked, this, &TitleBar::close);

    // In the title's white, a size smaller: a link, not a second title.
    m_sheetLabel = new VxClickLabel(this);
    m_sheetLabel->setObjectName(QStringLiteral("sheetLabel"));
    font.setPixelSize(Style::TextPixelSize);
    m_sheetLabel->setFont(font);
    refreshSheetLink();
    connect(m_sheetLabel, &VxClickLabel::clicked, this, &TitleBar::sheetRequested);

    auto *layout = new QHBoxLayout;
    layout->addWidget(titleLabel);
    layout->addStretch(0);
    layout->addWidget(m_sheetLabel);
    layout->addSpacing(SheetLinkGap);
    layout->addWidget(m_closeLabel);
    layout->setContentsMargins(15, 10, 15, 10);
    setLayout(layout);
    setFixedHeight(Style::TitleBarHeight);
}

void TitleBar::setSheetProject(const QString &name)
{
    m_sheetProject = name;
    refreshSheetLink();
}

void TitleBar::setSheetPending(int count, const QString &reason)
{
    m_pendingCount = count;
    m_pendingReason = reason;
    refreshSheetLink();
}

void TitleBar::confirmSheetRecorded(const QString &project)
{
    confirm(withProject(QStringLiteral("已记入"), project));
}

void TitleBar::setSheetEditing(int itemNumber)
{
    m_editedNumber = itemNumber;
    refreshSheetLink();
}

void TitleBar::confirmSheetChanged(int itemNumber)
{
    confirm(QStringLiteral("已修改第 %1 项").arg(itemNumber));
}

void TitleBar::confirm(const QString &text)
{
    if (!m_confirmation) {
        m_confirmation = new QTimer(this);
        m_confirmation->setSingleShot(true);
        m_confirmation->setInterval(ConfirmationMs);
        connect(m_confirmation, &QTimer::timeout, this, &TitleBar::refreshSheetLink);
    }
    m_confirmation->start();
    m_sheetLabel->setText(text);
    m_sheetLabel->setTextColor(QColor(Style::ConfirmRed, Style::ConfirmGreen, Style::ConfirmBlue));
}

// "lead · project", the project's name elided so that the whole fits.
QString TitleBar::withProject(const QString &lead, const QString &project) const
{
    if (project.isEmpty())
        return lead;
    const QString head = lead + QStringLiteral(" · ");
    const QFontMetrics metrics(m_sheetLabel->font());
    const int room = SheetLinkMaxWidth - metrics.horizontalAdvance(head);
    // One line: a name pasted with a line break still reads as one.
    QString name = project.simplified();
    return head + metrics.elidedText(name, Qt::ElideRight, qMax(room, 0));
}

void TitleBar::refreshSheetLink()
{
    if (m_confirmation && m_confirmation->isActive())
        m_confirmation->stop();
    QStringList tip;
    if (!m_sheetProject.isEmpty())
        tip << QStringLiteral("当前工程：%1").arg(m_sheetProject)
            << QStringLiteral("新的计算结果记入此工程。");
    if (m_pendingCount > 0) {
        m_sheetLabel->setText(
            withProject(QStringLiteral("计算书 (%1)").arg(m_pendingCount), m_sheetProject));
        m_sheetLabel->setTextColor(
            QColor(Style::WarningRed, Style::WarningGreen, Style::WarningBlue));
        tip << QStringLiteral("有 %1 项计算结果尚未写入计算书，暂存在内存中：%2")
                   .arg(m_pendingCount)
                   .arg(m_pendingReason)
            << QStringLiteral("打开计算书或再次计算时会重新写入。");
    } else {
        m_sheetLabel->setText(withProject(QStringLiteral("计算书"), m_sheetProject));
        m_sheetLabel->setTextColor(Qt::white);
    }
    if (m_editedNumber > 0) {
        // In the colour the waiting count gave it: that still holds.
        const QString editing = QStringLiteral("修改第 %1 项 · 计算书").arg(m_editedNumber);
        const QFontMetrics metrics(m_sheetLabel->font());
        m_sheetLabel->setText(metrics.elidedText(editing, Qt::ElideRight, SheetLinkMaxWidth));
        tip.prepend(QStringLiteral("按 计算 用新的结果替换计算书的第 %1 项；"
                                   "按 Esc 或换到别的页面则不修改。")
                        .arg(m_editedNumber));
        tip.prepend(editing);
    }
    m_sheetLabel->setToolTip(tip.join(QLatin1Char('\n')));
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_pressPos = event->pos();
}

void TitleBar::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // The left button alone drags; a chord with any other button does not.
    if (event->buttons() != Qt::LeftButton || !m_pressed)
        return;
    // Placed from the cursor's global position, so the grabbed point stays
    // under the cursor even when motion events arrive before the window
    // system has applied the previous move (adding up relative steps would
    // make a quick drag overshoot).
    parentWidget()->move(event->globalPos() - pos() - m_pressPos);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0.2, QColor(0, 133, 241));
    gradient.setColorAt(0.6, QColor(0, 141, 247));
    gradient.setColorAt(1.0, QColor(0, 149, 254));
    painter.setBrush(gradient);
    painter.setPen(Qt::transparent);
    painter.drawRect(rect());
}
