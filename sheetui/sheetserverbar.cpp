/*
 * Shows where the store keeps its data, either the local file or a server with its state, in a
 * label elided in the middle to the room the bar leaves. The buttons beside it only emit signals.
 * refresh() stores the full text in m_text and in the tooltip. fitPlace() cuts that text to the
 * label's width and runs again on each resize of the label.
 */
#include "sheetserverbar.h"

#include "sheet/store/sheetstore.h"
#include "sheetlook.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SheetServerBar::SheetServerBar(SheetStore *store, QWidget *parent) : QWidget(parent), m_store(store)
{
    m_place = new QLabel(this);
    m_place->setObjectName(QStringLiteral("sheetStorePlace"));
    SheetLook::greyText(m_place);
    // As wide as the bar leaves it: refitted whenever that changes.
    m_place->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The label is at least eight average characters wide, so the layout may shrink it a lot
    // without it vanishing.
    m_place->setMinimumWidth(QFontMetrics(m_place->font()).averageCharWidth() * 8);
    m_place->installEventFilter(this);
    m_button = SheetLook::barButton(QStringLiteral("服务器…"),
                                    QStringLiteral("计算书记在本机文件中，还是团队共用的"
                                                   " PostgreSQL 服务器上；在两者之间复制工程"),
                                    QStringLiteral("sheetServerButton"), this);
    connect(m_button, &QPushButton::clicked, this, &SheetServerBar::serverRequested);
    m_password = SheetLook::barButton(QStringLiteral("输入密码…"),
                                      QStringLiteral("服务器要求输入密码：输入后即写入等待的计算"),
                                      QStringLiteral("sheetPasswordButton"), this);
    connect(m_password, &QPushButton::clicked, this, &SheetServerBar::passwordRequested);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_place);
    layout->addWidget(m_password);
    layout->addWidget(m_button);
    setLayout(layout);
    refresh();
}

QString SheetServerBar::placeText() const
{
    if (!m_store->isServer())
        return QStringLiteral("本机文件");
    const QString server = QStringLiteral("服务器 ") + m_store->server().displayName();
    // This is checked before the plain Closed case, which would otherwise also match a server
    // waiting for a password.
    if (m_store->state() == SheetStore::State::Closed && m_store->serverNeedsPassword())
        return server + QStringLiteral("（需要密码，%1 项等待写入）").arg(m_store->pendingCount());
    if (m_store->state() == SheetStore::State::Closed)
        return server + QStringLiteral("（连接不上，%1 项等待写入）").arg(m_store->pendingCount());
    if (m_store->state() == SheetStore::State::ReadOnlyFolder)
        return server + QStringLiteral("（只能查看）");
    return server;
}

void SheetServerBar::refresh()
{
    const QString text = placeText();
    // away means a server store that is Closed. Only then does the tooltip give the last error
    // instead of the path, and only then may 输入密码… be shown.
    const bool away = m_store->isServer() && m_store->state() == SheetStore::State::Closed;
    m_password->setVisible(away && m_store->serverNeedsPassword());
    // The full text is kept because the label holds the elided text and could not be refitted from
    // it.
    m_text = text;
    fitPlace();
    const QString detail =
        away ? m_store->lastError() : QStringLiteral("计算书：") + m_store->path();
    m_place->setToolTip(text + QLatin1Char('\n') + detail);
}

// Never cut behind the buttons: shortened in the middle to the room the bar
// leaves, and whole, with the reason, in the tooltip.
void SheetServerBar::fitPlace()
{
    const QFontMetrics metrics(m_place->font());
    m_place->setText(metrics.elidedText(m_text, Qt::ElideMiddle, m_place->width()));
}

QSize SheetServerBar::sizeHint() const
{
    const QFontMetrics metrics(m_place->font());
    QSize hint = QWidget::sizeHint();
    // Adds the full text's width, capped at 48 average characters, so a long server name asks for
    // room but not without bound.
    hint.rwidth() += qMin(metrics.horizontalAdvance(m_text), metrics.averageCharWidth() * 48);
    return hint;
}

bool SheetServerBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_place && event->type() == QEvent::Resize)
        fitPlace();
    return QWidget::eventFilter(watched, event);
}
