#include "sheetserverbar.h"

#include "sheetlook.h"
#include "sheetstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SheetServerBar::SheetServerBar(SheetStore *store, QWidget *parent) : QWidget(parent), m_store(store)
{
    m_place = new QLabel(this);
    m_place->setObjectName(QStringLiteral("sheetStorePlace"));
    SheetLook::greyText(m_place);
    m_button = SheetLook::barButton(QStringLiteral("服务器…"),
                                    QStringLiteral("计算书记在本机文件中，还是团队共用的"
                                                   " PostgreSQL 服务器上；在两者之间复制工程"),
                                    QStringLiteral("sheetServerButton"), this);
    connect(m_button, &QPushButton::clicked, this, &SheetServerBar::serverRequested);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_place);
    layout->addWidget(m_button);
    setLayout(layout);
    refresh();
}

QString SheetServerBar::placeText() const
{
    if (!m_store->isServer())
        return QStringLiteral("本机文件");
    const QString server = QStringLiteral("服务器 ") + m_store->server().displayName();
    if (m_store->state() == SheetStore::State::Closed)
        return server + QStringLiteral("（连接不上，%1 项等待写入）").arg(m_store->pendingCount());
    if (m_store->state() == SheetStore::State::ReadOnlyFolder)
        return server + QStringLiteral("（只能查看）");
    return server;
}

void SheetServerBar::refresh()
{
    const QString text = placeText();
    m_place->setText(text);
    const bool away = m_store->isServer() && m_store->state() == SheetStore::State::Closed;
    m_place->setToolTip(away ? m_store->lastError() : QStringLiteral("计算书：") + m_store->path());
    m_place->setMaximumWidth(QFontMetrics(font()).averageCharWidth() * 48);
}
