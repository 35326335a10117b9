/*
 * Lets the user choose between the local 计算书 file and a typed server, try that server, and copy
 * the current project to the store not in use. It also asks for server passwords, either through a
 * replaceable function or through a non-modal prompt beside a window. openTyped() is the shared
 * path for trying and copying: it parses the text, opens a store, asks once for a password if the
 * server wants one, and opens again. updateState() re-enables the controls on every change of
 * choice or text. tell() shows results and failures alike.
 */
#include "sheetserverdialog.h"

#include "sheet/store/sheetstore.h"
#include "sheetdialogs.h"
#include "sheetlook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QString promptText(const QString &server)
{
    return QStringLiteral("服务器 %1 要求输入密码（只在本次运行中使用，不会保存）：").arg(server);
}

QString dialogPassword(QWidget *parent, const QString &server)
{
    return QInputDialog::getText(parent, QStringLiteral("计算书服务器"), promptText(server),
                                 QLineEdit::Password);
}

// askPassword() calls this function, which defaults to the blocking dialog. s_askSet records that
// a replacement was set, so askPasswordBeside() routes to it instead of building its own prompt.
SheetServerDialog::AskPassword s_askPassword = dialogPassword;
bool s_askSet = false;

// To the right of the calculator, or its left, where the screen has room:
// never over the fields being typed into.
void besideOf(QWidget *dialog, const QWidget *parent)
{
    if (!parent || !parent->screen())
        return;
    const QRect area = parent->screen()->availableGeometry();
    const QRect frame = parent->frameGeometry();
    const int gap = 8;
    QPoint at(frame.right() + gap, frame.top());
    // Example: with the frame from 400 to 1000 on a screen ending at 1200 and a 300-wide dialog,
    // 1008 + 300 passes 1200, so x becomes 400 - 8 - 300 = 92.
    if (at.x() + dialog->width() > area.right())
        at.setX(frame.left() - gap - dialog->width());
    // If neither side has room, the dialog is not moved at all.
    if (at.x() < area.left())
        return;
    dialog->move(at);
}

} // namespace

SheetServerDialog::SheetServerDialog(SheetStore *store, const QString &kept, QWidget *parent)
    : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("sheetServerDialog"));
    setWindowTitle(QStringLiteral("计算书放在哪里"));
    createParts(kept);
    layOut();
    updateState();
}

void SheetServerDialog::setAskPassword(AskPassword function)
{
    // An empty function restores the built-in dialog and clears s_askSet, so later
    // askPasswordBeside() calls build the non-modal prompt again.
    s_askSet = bool(function);
    s_askPassword = function ? std::move(function) : AskPassword(dialogPassword);
}

void SheetServerDialog::askPasswordBeside(QWidget *parent, const QString &server, QObject *context,
                                          const std::function<void(const QString &)> &done,
                                          bool focus)
{
    if (s_askSet) {
        // With a replacement set, the answer still arrives after the current event, as the
        // prompt's would. It does not arrive at all if context is destroyed first.
        QTimer::singleShot(0, context,
                           [parent, server, done] { done(s_askPassword(parent, server)); });
        return;
    }
    auto *dialog = new QInputDialog(parent);
    dialog->setObjectName(QStringLiteral("sheetPasswordPrompt"));
    dialog->setWindowTitle(QStringLiteral("计算书服务器"));
    dialog->setLabelText(promptText(server));
    dialog->setTextEchoMode(QLineEdit::Password);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without focus the prompt shows without being activated, and the window that was active is
    // activated again after show(), so typing there goes on.
    dialog->setAttribute(Qt::WA_ShowWithoutActivating, !focus);
    // Both outcomes reach done through context: Ok gives the text, and Cancel or closing gives an
    // empty string. Nothing is delivered once context is gone.
    QObject::connect(dialog, &QInputDialog::textValueSelected, context, done);
    QObject::connect(dialog, &QDialog::rejected, context, [done] { done(QString()); });
    // Taken before show(), which could change the active window.
    QWidget *typing = QApplication::activeWindow();
    // Sized first, because besideOf() uses the dialog's width to pick a side.
    dialog->adjustSize();
    besideOf(dialog, parent);
    dialog->show();
    if (focus)
        dialog->activateWindow();
    else if (typing)
        typing->activateWindow();
}

QString SheetServerDialog::askPassword(QWidget *parent, const QString &server)
{
    return s_askPassword(parent, server);
}

QString SheetServerDialog::chosenServer() const
{
    // Trimmed so spaces around a service name do not reach the caller. The local choice gives
    // empty whatever is typed.
    return m_remote->isChecked() ? m_server->text().trimmed() : QString();
}

void SheetServerDialog::createParts(const QString &kept)
{
    m_local = new QRadioButton(QStringLiteral("本机的计算书文件"), this);
    m_local->setObjectName(QStringLiteral("serverLocalChoice"));
    m_remote = new QRadioButton(QStringLiteral("团队共用的 PostgreSQL 服务器："), this);
    m_remote->setObjectName(QStringLiteral("serverRemoteChoice"));
    m_server = new QLineEdit(kept, this);
    m_server->setObjectName(QStringLiteral("serverEdit"));
    m_server->setPlaceholderText(
        QStringLiteral("服务名，如 firm；或连接串，如 host=db dbname=calcsheet"));
    m_server->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 50);
    (kept.isEmpty() ? m_local : m_remote)->setChecked(true);
    m_tryButton = new QPushButton(QStringLiteral("试连接"), this);
    m_tryButton->setObjectName(QStringLiteral("serverTryButton"));
    // Not auto-default, so Enter in the field triggers the dialog's default button, not trying or
    // copying.
    m_tryButton->setAutoDefault(false);
    m_copyButton = new QPushButton(this);
    m_copyButton->setObjectName(QStringLiteral("serverCopyButton"));
    m_copyButton->setAutoDefault(false);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("serverResult"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_remote, &QRadioButton::toggled, this, &SheetServerDialog::updateState);
    connect(m_server, &QLineEdit::textChanged, this, &SheetServerDialog::updateState);
    connect(m_tryButton, &QPushButton::clicked, this, &SheetServerDialog::tryServer);
    connect(m_copyButton, &QPushButton::clicked, this, &SheetServerDialog::copyProject);
}

void SheetServerDialog::layOut()
{
    auto *hint = new QLabel(
        QStringLiteral("连接串里不写密码：密码来自 libpq 的密码文件 (~/.pgpass)、服务文件，"
                       "或在连接时询问，只在本次运行中使用。服务器提供加密时即加密连接"
                       " (sslmode=prefer)；要核验服务器的证书，写 sslmode=verify-full。"
                       "服务器上的表由管理员用 --init-server 建立。"),
        this);
    hint->setWordWrap(true);
    SheetLook::greyText(hint);
    // Wrapped at a width of its own, so that the dialog is as tall as every
    // line of the help and of the answer needs.
    const int lineWidth = QFontMetrics(font()).averageCharWidth() * 64;
    hint->setMinimumWidth(lineWidth);
    m_result->setMinimumWidth(lineWidth);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_useButton = buttons->button(QDialogButtonBox::Ok);
    m_useButton->setText(QStringLiteral("使用"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *serverRow = new QHBoxLayout;
    serverRow->addSpacing(QFontMetrics(font()).averageCharWidth() * 3);
    serverRow->addWidget(m_server, 1);
    serverRow->addWidget(m_tryButton);
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_local);
    layout->addWidget(m_remote);
    layout->addLayout(serverRow);
    layout->addWidget(hint);
    layout->addWidget(m_result);
    layout->addWidget(m_copyButton, 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setLayout(layout);
}

void SheetServerDialog::updateState()
{
    // typed means any non-space text. The try button needs it, and so do copying and 使用 when the
    // file store is in use.
    const bool typed = !m_server->text().trimmed().isEmpty();
    m_server->setEnabled(m_remote->isChecked());
    m_tryButton->setEnabled(m_remote->isChecked() && typed);
    // The current project goes to the other store: from the file to the
    // server typed, from the server to this computer's file.
    m_copyButton->setText(m_store->isServer() ? QStringLiteral("把当前工程复制到本机的计算书文件")
                                              : QStringLiteral("把当前工程复制到上面的服务器"));
    // From a server the copy goes to the local file and needs nothing typed. From the file it
    // needs a server to have been typed.
    m_copyButton->setEnabled(m_store->isServer() || typed);
    if (m_useButton)
        m_useButton->setEnabled(!m_remote->isChecked() || typed);
}

std::unique_ptr<SheetStore> SheetServerDialog::openTyped()
{
    QString error;
    // Text that cannot be parsed gives an invalid server and shows the parse error; no store is
    // made.
    const SheetServer server = SheetServer::parse(m_server->text(), &error);
    if (!server.isValid()) {
        tell(error);
        return nullptr;
    }
    auto store = std::make_unique<SheetStore>(server);
    SheetDialogs::busy([&store] { store->open(); });
    // Only one password attempt is made: a wrong one leaves the store Closed, and its lastError is
    // shown.
    if (store->state() == SheetStore::State::Closed && store->serverNeedsPassword()) {
        const QString password = askPassword(this, server.displayName());
        if (password.isEmpty()) {
            tell(QStringLiteral("没有输入密码，没有连接。"));
            return nullptr;
        }
        store->setServerPassword(password);
        SheetDialogs::busy([&store] { store->open(); });
    }
    if (store->state() == SheetStore::State::Closed) {
        tell(store->lastError());
        return nullptr;
    }
    return store;
}

void SheetServerDialog::tryServer()
{
    const std::unique_ptr<SheetStore> store = openTyped();
    if (!store)
        return;
    const bool readOnly = store->state() == SheetStore::State::ReadOnlyFolder;
    tell(QStringLiteral("已连接：服务器上有 %1 个工程%2。")
             .arg(store->projects(false).size())
             .arg(readOnly ? QStringLiteral("；你的用户只能查看和导出") : QString()));
}

void SheetServerDialog::copyProject()
{
    const QString name = m_store->currentProjectName();
    std::unique_ptr<SheetStore> other =
        m_store->isServer() ? std::make_unique<SheetStore>() : openTyped();
    if (!other)
        return;
    other->open();
    const SheetStore::CopyReport report =
        SheetDialogs::busy([&] { return other->copyProjectFrom(*m_store, name); });
    // The reason comes from the target store's lastError, since the copy runs on that store.
    if (!report.ok) {
        tell(QStringLiteral("没有复制工程“%1”：%2").arg(name, other->lastError()));
        return;
    }
    tell(QStringLiteral("已把工程“%1”复制到%2：%3 个部位，%4 项，%5 行。")
             .arg(name, m_store->isServer()
                            ? QStringLiteral("本机的计算书文件")
                            : QStringLiteral("服务器 ") + other->server().displayName())
             .arg(report.sections)
             .arg(report.items)
             .arg(report.rows));
}

void SheetServerDialog::tell(const QString &text)
{
    m_result->setText(text);
    // Every line of a long reason: the dialog grows to hold it.
    if (isVisible())
        resize(width(), qMax(height(), sizeHint().height()));
}
