/*
 * Shows the store's projects in a combo box and lets the user switch, create, rename and delete
 * them. Each change goes through the store and, when a history is set, is recorded with undo and
 * redo closures. Names are asked through one file-wide function shared by every bar, so a test can
 * replace the dialog for this bar and the section bar at once. The bar keeps no copy of which
 * project is current: after each store signal or failure it rebuilds the list from the store.
 */
#include "sheetprojectbar.h"

#include "sheet/model/sheettext.h"
#include "sheet/store/sheetstore.h"
#include "sheetdialogs.h"
#include "sheethistory.h"
#include "sheetlook.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

QString dialogName(QWidget *parent, const QString &title, const QString &label, const QString &text)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text);
}

// Shared by every instance and by ask(); setAskName replaces it for all of them until a null
// function puts the dialog back.
SheetProjectBar::AskName s_askName = dialogName;

} // namespace

SheetProjectBar::SheetProjectBar(SheetStore *store, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    // The fields must exist before layOut places them and connectSignals wires them; refresh comes
    // last and fills the list from the store.
    createFields();
    layOut();
    connectSignals();
    refresh();
}

void SheetProjectBar::setAskName(AskName function)
{
    s_askName = function ? std::move(function) : AskName(dialogName);
}

QString SheetProjectBar::ask(QWidget *parent, const QString &title, const QString &label,
                             const QString &text)
{
    return s_askName(parent, title, label, text);
}

void SheetProjectBar::setChangesAllowed(bool allowed)
{
    for (QPushButton *button : {m_newButton, m_renameButton, m_removeButton})
        button->setEnabled(allowed);
}

void SheetProjectBar::createFields()
{
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("projectSelector"));
    m_selector->setAccessibleName(QStringLiteral("工程"));
    m_selector->setToolTip(QStringLiteral("新的计算结果记入所选的工程"));
    m_selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_selector->setMinimumContentsLength(8);
    m_newButton =
        SheetLook::barButton(QStringLiteral("新建"), QStringLiteral("新建一个工程，并记入其中"),
                             QStringLiteral("newProjectButton"), this);
    m_renameButton =
        SheetLook::barButton(QStringLiteral("重命名"), QStringLiteral("更改所选工程的名称"),
                             QStringLiteral("renameProjectButton"), this);
    m_removeButton = SheetLook::barButton(QStringLiteral("删除"),
                                          QStringLiteral("删除所选的工程 (可按 Ctrl+Z 撤销)"),
                                          QStringLiteral("removeProjectButton"), this);
}

void SheetProjectBar::layOut()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("工程："), this);
    label->setBuddy(m_selector);
    layout->addWidget(label);
    layout->addWidget(m_selector, 1);
    layout->addWidget(m_newButton);
    layout->addWidget(m_renameButton);
    layout->addWidget(m_removeButton);
    setLayout(layout);
}

void SheetProjectBar::connectSignals()
{
    connect(m_selector, QOverload<int>::of(&QComboBox::activated), this, &SheetProjectBar::choose);
    connect(m_newButton, &QPushButton::clicked, this, &SheetProjectBar::createProject);
    connect(m_renameButton, &QPushButton::clicked, this, &SheetProjectBar::renameProject);
    connect(m_removeButton, &QPushButton::clicked, this, &SheetProjectBar::removeProject);
    connect(m_store, &SheetStore::projectsChanged, this, &SheetProjectBar::refresh);
    connect(m_store, &SheetStore::currentProjectChanged, this, &SheetProjectBar::refresh);
}

void SheetProjectBar::refresh()
{
    const qint64 current = m_store->currentProject();
    // Holds the combo box's signals while it is cleared and refilled, so rebuilding announces no
    // index changes to anyone listening.
    const QSignalBlocker quiet(m_selector);
    m_selector->clear();
    // Names only: counting a large store's items would hold up the window.
    for (const SheetProject &project : m_store->projects(false)) {
        m_selector->addItem(project.name, project.id);
        // When the current project is not in the list, the first item added stays selected, as a
        // combo box makes its first item current.
        if (project.id == current)
            m_selector->setCurrentIndex(m_selector->count() - 1);
    }
    // Rename and remove act on the current project, so they are offered only while there is at
    // least one.
    m_removeButton->setEnabled(m_selector->count() > 0);
    m_renameButton->setEnabled(m_selector->count() > 0);
}

void SheetProjectBar::choose(int index)
{
    const qint64 id = m_selector->itemData(index).toLongLong();
    // Picking the project that is already current does nothing; a failed switch shows the store's
    // error, and refresh puts the selector back on the store's current project.
    if (id != m_store->currentProject() && !m_store->setCurrentProject(id))
        tellFailure(QStringLiteral("无法切换工程"));
}

// Empty when cancelled, or when the name holds what the store refuses (a
// control character pasted from a word processor): the status line says so.
QString SheetProjectBar::askName(const QString &title, const QString &text)
{
    // A cancelled dialog gives an empty string, which every caller takes as nothing to do.
    const QString name = s_askName(this, title, QStringLiteral("工程名称："), text).trimmed();
    const QString refusal = SheetText::refusal(name);
    if (refusal.isEmpty())
        return name;
    Q_EMIT message(QStringLiteral("工程名称%1。").arg(refusal));
    return QString();
}

void SheetProjectBar::tellFailure(const QString &title)
{
    // Refreshes after the warning so the selector again matches the store, whatever the failed
    // call left behind.
    QMessageBox::warning(this, title, m_store->lastError());
    refresh();
}

void SheetProjectBar::createProject()
{
    const QString name = askName(QStringLiteral("新建工程"), QString());
    if (name.isEmpty())
        return;
    const qint64 id = m_store->createProject(name);
    // A zero id means the store created nothing.
    if (id == 0 || !m_store->setCurrentProject(id)) {
        tellFailure(QStringLiteral("无法新建工程"));
        return;
    }
    if (m_history) {
        SheetStore *store = m_store;
        // The batch is shared by both closures: undo stores the batch its removal returns, say 42,
        // and redo restores batch 42, so each redo takes back the latest undo.
        auto batch = std::make_shared<qint64>(0);
        m_history->record(
            QStringLiteral("新建工程“%1”").arg(name),
            [store, batch, id] {
                *batch = store->removeProject(id);
                return *batch != 0;
            },
            [store, batch, id] { return store->restore(*batch) && store->setCurrentProject(id); });
    }
    Q_EMIT message(QStringLiteral("已新建工程“%1”，新的计算结果将记入其中。").arg(name));
}

void SheetProjectBar::renameProject()
{
    const qint64 id = m_store->currentProject();
    const QString old = m_store->currentProjectName();
    const QString name = askName(QStringLiteral("重命名工程"), old);
    // A cancelled or unchanged name records nothing in the history.
    if (name.isEmpty() || name == old)
        return;
    if (!m_store->renameProject(id, name)) {
        tellFailure(QStringLiteral("无法重命名工程"));
        return;
    }
    if (m_history) {
        SheetStore *store = m_store;
        m_history->record(
            QStringLiteral("重命名工程“%1”").arg(old),
            [store, id, old] { return store->renameProject(id, old); },
            [store, id, name] { return store->renameProject(id, name); });
    }
    Q_EMIT message(QStringLiteral("已将工程“%1”改名为“%2”。").arg(old, name));
}

void SheetProjectBar::removeProject()
{
    const qint64 id = m_store->currentProject();
    // Counts come only from projects() with its default argument; if the id is not found, the
    // question says 0 items.
    int items = 0;
    for (const SheetProject &project : m_store->projects()) {
        if (project.id == id)
            items = project.itemCount;
    }
    const QString name = m_store->currentProjectName();
    const QString question = QStringLiteral("要删除工程“%1”及其中的 %2 项计算吗？\n"
                                            "在关闭计算书窗口之前，可按 Ctrl+Z 撤销。")
                                 .arg(name)
                                 .arg(items);
    if (!SheetDialogs::confirm(this, QStringLiteral("删除工程"), question, QStringLiteral("删除")))
        return;
    const qint64 batch = SheetDialogs::busy([&] { return m_store->removeProject(id); });
    // Zero means nothing was removed, and no history entry is made.
    if (batch == 0) {
        tellFailure(QStringLiteral("无法删除工程"));
        return;
    }
    if (m_history) {
        SheetStore *store = m_store;
        // Starts at the removal's batch so the first undo restores it; each redo removes the
        // project again and stores the new batch for the next undo.
        auto current = std::make_shared<qint64>(batch);
        m_history->record(
            QStringLiteral("删除工程“%1”").arg(name),
            [store, current] { return store->restore(*current); },
            [store, current, id] {
                *current = store->removeProject(id);
                return *current != 0;
            });
    }
    Q_EMIT message(QStringLiteral("已删除工程“%1”。按 Ctrl+Z 可撤销。").arg(name));
}
