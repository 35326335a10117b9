/*
 * Shows the current project's sections in a combo box and acts on one of them, the picked section,
 * which may differ from the receiving one drawn in bold that new calculations go to. m_picked
 * holds a picked section other than the receiving one, or 0 when the two are the same; picked()
 * resolves it, and the name, receive, rename and remove actions use it. Each change goes through
 * the store and is recorded in the history with undo and redo closures. Store signals make refresh
 * rebuild the list, which also drops a pick whose section is gone.
 */
#include "sheetsectionbar.h"

#include "sheet/model/sheettext.h"
#include "sheet/store/sheetstore.h"
#include "sheetdialogs.h"
#include "sheethistory.h"
#include "sheetlook.h"
#include "sheetprojectbar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

// The one taking new calculations, wherever it is named.
QFont boldFont(QFont font)
{
    // Works on a copy, so the caller's font is left as it was.
    font.setBold(true);
    return font;
}

} // namespace

SheetSectionBar::SheetSectionBar(SheetStore *store, SheetHistory *history, QWidget *parent)
    : QWidget(parent), m_store(store), m_history(history)
{
    createFields();
    layOut();
    connectSignals();
    refresh();
}

void SheetSectionBar::createFields()
{
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("sectionSelector"));
    m_selector->setAccessibleName(QStringLiteral("部位"));
    m_selector->setToolTip(QStringLiteral("所选的部位由右边的按钮改名、移动或删除；"
                                          "新的计算结果记入加粗的那个"));
    m_selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_selector->setMinimumContentsLength(8);
    m_receiveButton = SheetLook::barButton(QStringLiteral("记入此部位"),
                                           QStringLiteral("新的计算结果从此记入所选的部位"),
                                           QStringLiteral("receiveSectionButton"), this);
    m_receiving = new QLabel(this);
    m_receiving->setObjectName(QStringLiteral("receivingSectionLabel"));
    m_receiving->setTextFormat(Qt::PlainText);
    m_receiving->setFont(boldFont(m_receiving->font()));
    m_newButton = SheetLook::barButton(QStringLiteral("新建部位"),
                                       QStringLiteral("在所选部位之后新建一个部位，并记入其中"),
                                       QStringLiteral("newSectionButton"), this);
    m_renameButton =
        SheetLook::barButton(QStringLiteral("重命名"), QStringLiteral("更改所选部位的名称"),
                             QStringLiteral("renameSectionButton"), this);
    m_upButton =
        SheetLook::barButton(QStringLiteral("上移"), QStringLiteral("把所选部位连同其中各项上移"),
                             QStringLiteral("sectionUpButton"), this);
    m_downButton =
        SheetLook::barButton(QStringLiteral("下移"), QStringLiteral("把所选部位连同其中各项下移"),
                             QStringLiteral("sectionDownButton"), this);
    m_removeButton = SheetLook::barButton(
        QStringLiteral("删除"), QStringLiteral("删除所选部位及其中各项 (可按 Ctrl+Z 撤销)"),
        QStringLiteral("removeSectionButton"), this);
}

void SheetSectionBar::layOut()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("部位："), this);
    label->setBuddy(m_selector);
    layout->addWidget(label);
    layout->addWidget(m_selector, 1);
    for (QPushButton *button :
         {m_receiveButton, m_newButton, m_renameButton, m_upButton, m_downButton, m_removeButton})
        layout->addWidget(button);
    layout->addWidget(m_receiving);
    setLayout(layout);
}

void SheetSectionBar::connectSignals()
{
    connect(m_selector, QOverload<int>::of(&QComboBox::activated), this, &SheetSectionBar::pick);
    connect(m_receiveButton, &QPushButton::clicked, this, &SheetSectionBar::receiveHere);
    connect(m_newButton, &QPushButton::clicked, this, &SheetSectionBar::createSection);
    connect(m_renameButton, &QPushButton::clicked, this, &SheetSectionBar::renameSection);
    connect(m_upButton, &QPushButton::clicked, this, &SheetSectionBar::moveSectionUp);
    connect(m_downButton, &QPushButton::clicked, this, &SheetSectionBar::moveSectionDown);
    connect(m_removeButton, &QPushButton::clicked, this, &SheetSectionBar::removeSection);
    // Sections belong to a project, so switching or changing projects rebuilds the list too.
    for (auto signal : {&SheetStore::sectionsChanged, &SheetStore::currentSectionChanged,
                        &SheetStore::currentProjectChanged, &SheetStore::projectsChanged})
        connect(m_store, signal, this, &SheetSectionBar::refresh);
}

void SheetSectionBar::refresh()
{
    const qint64 current = m_store->currentSection();
    // The previous pick is set aside and m_picked reset, so a pick survives only if its section is
    // still listed and is not the receiving one.
    const qint64 shown = m_picked;
    const QSignalBlocker quiet(m_selector);
    m_selector->clear();
    m_picked = 0;
    QString receiving;
    for (const SheetSection &section : m_store->sections(m_store->currentProject())) {
        m_selector->addItem(section.name, section.id);
        const int at = m_selector->count() - 1;
        if (section.id == current) {
            m_selector->setItemData(at, boldFont(m_selector->font()), Qt::FontRole);
            receiving = section.name;
        }
        if (section.id == shown && shown != current)
            m_picked = section.id;
        if (section.id == (m_picked != 0 ? m_picked : current))
            m_selector->setCurrentIndex(at);
    }
    // With no receiving section in the list, the label is left empty.
    m_receiving->setText(receiving.isEmpty() ? QString() : QStringLiteral("记入：") + receiving);
    m_receiving->setToolTip(QStringLiteral("新的计算结果记入部位“%1”").arg(receiving));
    const int index = m_selector->currentIndex();
    const bool any = m_selector->count() > 0;
    // Receiving is offered only when the picked section is not already the receiving one.
    m_receiveButton->setEnabled(any && picked() != current);
    m_renameButton->setEnabled(any);
    m_removeButton->setEnabled(any);
    // Example: sections with ids 5, 7 and 9, receiving 7, picked 9: 9 sits at index 2, so 上移 is
    // enabled, 下移 is not (2 is not below 2), and 记入此部位 is enabled since 9 differs from 7.
    m_upButton->setEnabled(index > 0);
    m_downButton->setEnabled(any && index < m_selector->count() - 1);
}

// The 部位 the buttons change: the one picked, while it is there.
qint64 SheetSectionBar::picked() const
{
    return m_picked != 0 ? m_picked : m_store->currentSection();
}

QString SheetSectionBar::pickedName() const
{
    const int index = m_selector->findData(picked());
    return index >= 0 ? m_selector->itemText(index) : QString();
}

void SheetSectionBar::pick(int index)
{
    const qint64 id = m_selector->itemData(index).toLongLong();
    // Choosing the receiving section clears the pick, keeping m_picked 0 whenever picked and
    // receiving coincide.
    m_picked = id == m_store->currentSection() ? 0 : id;
    refresh();
}

void SheetSectionBar::receiveHere()
{
    const qint64 id = picked();
    // The name is read before m_picked is cleared, since afterwards picked() would give the
    // receiving section.
    const QString name = pickedName();
    m_picked = 0;
    if (id != m_store->currentSection() && !m_store->setCurrentSection(id)) {
        // On failure the pick is put back, so the selector still shows the section the user chose.
        m_picked = id;
        tellFailure(QStringLiteral("无法切换部位"));
        return;
    }
    refresh();
    Q_EMIT message(QStringLiteral("新的计算结果将记入部位“%1”。").arg(name));
}

QString SheetSectionBar::askName(const QString &title, const QString &text)
{
    // Asked through the project bar's seam, so replacing the dialog there replaces it here too.
    const QString name =
        SheetProjectBar::ask(this, title, QStringLiteral("部位名称："), text).trimmed();
    const QString refusal = SheetText::refusal(name);
    if (refusal.isEmpty())
        return name;
    Q_EMIT message(QStringLiteral("部位名称%1。").arg(refusal));
    return QString();
}

void SheetSectionBar::tellFailure(const QString &what)
{
    // Failures go to the status message rather than a dialog; refresh then matches the list to the
    // store again.
    Q_EMIT message(QStringLiteral("%1：%2").arg(what, m_store->lastError()));
    refresh();
}

void SheetSectionBar::createSection()
{
    const QString name = askName(QStringLiteral("新建部位"), QString());
    if (name.isEmpty())
        return;
    const qint64 project = m_store->currentProject();
    const qint64 previous = m_store->currentSection();
    // Read before m_picked is cleared: the new section goes after the picked one, not after the
    // receiving one.
    const qint64 after = picked();
    m_picked = 0; // the new one takes the calculations: shown as picked too
    const qint64 id = m_store->createSection(project, name, after);
    if (id == 0 || !m_store->setCurrentSection(id)) {
        tellFailure(QStringLiteral("无法新建部位"));
        return;
    }
    SheetStore *store = m_store;
    auto batch = std::make_shared<qint64>(0);
    // The history is used without a null check here, so the bar needs one from construction.
    m_history->record(
        QStringLiteral("新建部位“%1”").arg(name),
        // The 部位 chosen before takes the new calculations again, not the
        // project's last; gone meanwhile, the store picks one.
        [store, batch, id, previous] {
            *batch = store->removeSection(id);
            // Only after a successful removal is the previous section made receiving again.
            if (*batch != 0)
                store->setCurrentSection(previous);
            return *batch != 0;
        },
        [store, batch, id] { return store->restore(*batch) && store->setCurrentSection(id); });
    Q_EMIT message(QStringLiteral("已新建部位“%1”，新的计算结果将记入其中。").arg(name));
}

void SheetSectionBar::renameSection()
{
    const qint64 id = picked();
    const QString old = pickedName();
    const QString name = askName(QStringLiteral("重命名部位"), old);
    // A cancelled or unchanged name changes nothing and records nothing.
    if (name.isEmpty() || name == old)
        return;
    if (!m_store->renameSection(id, name)) {
        tellFailure(QStringLiteral("无法重命名部位"));
        return;
    }
    SheetStore *store = m_store;
    m_history->record(
        QStringLiteral("重命名部位“%1”").arg(old),
        [store, id, old] { return store->renameSection(id, old); },
        [store, id, name] { return store->renameSection(id, name); });
    Q_EMIT message(QStringLiteral("已将部位“%1”改名为“%2”。").arg(old, name));
}

void SheetSectionBar::moveSectionUp()
{
    moveSection(-1);
}

void SheetSectionBar::moveSectionDown()
{
    moveSection(1);
}

void SheetSectionBar::moveSection(int step)
{
    // The selector is filled in the order the store lists sections, so its index serves as the
    // position handed to the store.
    const int from = m_selector->currentIndex();
    const int to = from + step;
    // No selection, the top section going up or the bottom one going down does nothing.
    if (from < 0 || to < 0 || to >= m_selector->count())
        return;
    const qint64 id = picked();
    if (!SheetDialogs::busy([&] { return m_store->moveSection(id, to); })) {
        tellFailure(QStringLiteral("无法移动部位"));
        return;
    }
    SheetStore *store = m_store;
    // Undo moves back to the old index: moving index 2 up asks for 1, and undo calls
    // moveSection(id, 2).
    m_history->record(
        step < 0 ? QStringLiteral("上移部位") : QStringLiteral("下移部位"),
        [store, id, from] { return store->moveSection(id, from); },
        [store, id, to] { return store->moveSection(id, to); });
}

void SheetSectionBar::removeSection()
{
    const qint64 id = picked();
    const QString name = pickedName();
    // Read before the removal, since afterwards the store may have made another section receiving.
    const bool wasReceiving = id == m_store->currentSection();
    const QString question = QStringLiteral("要删除部位“%1”及其中的各项计算吗？\n"
                                            "在关闭计算书窗口之前，可按 Ctrl+Z 撤销。")
                                 .arg(name);
    if (!SheetDialogs::confirm(this, QStringLiteral("删除部位"), question, QStringLiteral("删除")))
        return;
    const qint64 batch = SheetDialogs::busy([&] { return m_store->removeSection(id); });
    if (batch == 0) {
        tellFailure(QStringLiteral("无法删除部位"));
        return;
    }
    SheetStore *store = m_store;
    // Starts at the removal's batch so the first undo restores it; each redo removes again and
    // stores the new batch for the next undo.
    auto current = std::make_shared<qint64>(batch);
    m_history->record(
        QStringLiteral("删除部位“%1”").arg(name),
        [store, current] { return store->restore(*current); },
        [store, current, id] {
            *current = store->removeSection(id);
            return *current != 0;
        });
    // The pick may name the removed section, so it is dropped before the list is rebuilt.
    m_picked = 0;
    refresh();
    // Only a deleted one that took the new calculations gives them to another.
    Q_EMIT message(wasReceiving ? QStringLiteral("已删除部位“%1”，新的计算结果将记入部位“%2”。"
                                                 "按 Ctrl+Z 可撤销。")
                                      .arg(name, m_store->currentSectionName())
                                : QStringLiteral("已删除部位“%1”。按 Ctrl+Z 可撤销。").arg(name));
}
