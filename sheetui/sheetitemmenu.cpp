/*
 * Builds the table's set of actions once, in the constructor: add creates each one, puts it in the
 * window so its shortcut works window-wide, and appends it to the right-click menu. Each action is
 * then wired to SheetRowActions, to SheetHistory, or to this object's own signals and slots.
 * updateHistory follows SheetHistory::changed, while updateState is left to the caller. The two 部位
 * commands ask for a target through s_choose, a file-wide function that tests replace through
 * setChoose, and hand the chosen id and name to SheetRowActions.
 */
#include "sheetitemmenu.h"

#include "sheet/store/sheetstore.h"
#include "sheethistory.h"
#include "sheetrowactions.h"
#include "sheettablemodel.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QTableView>

namespace {

int dialogChoice(QWidget *parent, const QString &title, const QString &label,
                 const QStringList &choices, int current)
{
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parent, title, label, choices, current, false, &ok);
    // getItem hands back the chosen text, not its index, so indexOf maps it back; cancelling
    // leaves ok false and gives -1, which both callers treat as no choice.
    return ok ? choices.indexOf(chosen) : -1;
}

// Shared by every SheetItemMenu in the process, so a replacement set by a test stays in force
// until setChoose is called with an empty function.
SheetItemMenu::Choose s_choose = dialogChoice;

} // namespace

void SheetItemMenu::setChoose(Choose function)
{
    // An empty function puts the dialog back, so s_choose is never empty when it is called.
    s_choose = function ? std::move(function) : Choose(dialogChoice);
}

SheetItemMenu::SheetItemMenu(SheetStore *store, SheetTableModel *model, QTableView *table,
                             SheetRowActions *rows, SheetHistory *history, QWidget *window)
    : QObject(window), m_store(store), m_model(model), m_table(table), m_rows(rows),
      m_history(history), m_window(window), m_menu(new QMenu(window))
{
    // Each add call appends to the menu, so the order of these calls is the menu's order, with
    // separators between the groups.
    m_edit = add(QStringLiteral("修改…"),
                 {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, "sheetEditAction");
    // The table's own keys: Return in a remark's editor stays the editor's.
    m_edit->setShortcutContext(Qt::WidgetShortcut);
    // With WidgetShortcut the key only fires for a widget the action belongs to, so it is added to
    // the table as well as to the window.
    m_table->addAction(m_edit);
    m_addLine =
        add(QStringLiteral("新增行…"), {QKeySequence(Qt::CTRL | Qt::Key_N)}, "sheetAddLineAction");
    m_copy = add(QStringLiteral("复制"), {QKeySequence::Copy}, "sheetCopyAction");
    m_delete = add(QStringLiteral("删除"), {QKeySequence::Delete}, "sheetDeleteAction");
    m_menu->addSeparator();
    m_up = add(QStringLiteral("上移"), {QKeySequence(Qt::CTRL | Qt::Key_Up)}, "sheetUpAction");
    m_down =
        add(QStringLiteral("下移"), {QKeySequence(Qt::CTRL | Qt::Key_Down)}, "sheetDownAction");
    m_moveTo = add(QStringLiteral("移动到部位…"), {QKeySequence(Qt::CTRL | Qt::Key_M)},
                   "sheetMoveToAction");
    m_copyTo = add(QStringLiteral("复制到…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
                   "sheetCopyToAction");
    m_menu->addSeparator();
    m_undo = add(QStringLiteral("撤销"), {QKeySequence::Undo}, "sheetUndoAction");
    m_redo =
        add(QStringLiteral("重做"),
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
            "sheetRedoAction");

    connect(m_edit, &QAction::triggered, this, &SheetItemMenu::editRequested);
    connect(m_addLine, &QAction::triggered, this, &SheetItemMenu::addLineRequested);
    // Copy, delete and the two moves go straight to SheetRowActions, which acts on its own
    // selection; this class only enables them.
    connect(m_copy, &QAction::triggered, m_rows, &SheetRowActions::copySelection);
    connect(m_delete, &QAction::triggered, m_rows, &SheetRowActions::deleteSelection);
    connect(m_up, &QAction::triggered, m_rows, &SheetRowActions::moveSelectionUp);
    connect(m_down, &QAction::triggered, m_rows, &SheetRowActions::moveSelectionDown);
    // Move-to and copy-to go through this object first, to pick a target 部位.
    connect(m_moveTo, &QAction::triggered, this, &SheetItemMenu::moveToSection);
    connect(m_copyTo, &QAction::triggered, this, &SheetItemMenu::copyToSection);
    connect(m_undo, &QAction::triggered, m_history, &SheetHistory::undo);
    connect(m_redo, &QAction::triggered, m_history, &SheetHistory::redo);
    // Any change to the history relabels and re-enables 撤销 and 重做; the call at the end sets them
    // before the first change.
    connect(m_history, &SheetHistory::changed, this, &SheetItemMenu::updateHistory);
    // With CustomContextMenu the table builds no menu of its own and only emits
    // customContextMenuRequested with a position.
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &SheetItemMenu::showMenu);
    updateHistory();
}

// Window-wide, so the keys work wherever the focus is in the window; while a
// remark is typed its editor takes the keys it knows first.
QAction *SheetItemMenu::add(const QString &text, const QList<QKeySequence> &keys, const char *name)
{
    // Parented to this object, so the actions go when it does.
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Shows the key next to the text in the right-click menu even on platforms that hide it by
    // default.
    action->setShortcutVisibleInContextMenu(true);
    m_window->addAction(action);
    m_menu->addAction(action);
    return action;
}

void SheetItemMenu::addAction(QAction *action)
{
    // No shortcut or context is set here; the action is simply appended after 重做.
    m_menu->addAction(action);
}

void SheetItemMenu::updateState(bool selected, bool writable)
{
    // Copy needs only a selection, so it stays on in a read-only store; 新增行 needs only a writable
    // store, because it adds rather than acts on a selection.
    m_edit->setEnabled(selected && writable);
    m_addLine->setEnabled(writable);
    m_copy->setEnabled(selected);
    for (QAction *action : {m_delete, m_up, m_down, m_moveTo, m_copyTo})
        action->setEnabled(selected && writable);
}

void SheetItemMenu::updateHistory()
{
    m_undo->setEnabled(m_history->canUndo());
    m_redo->setEnabled(m_history->canRedo());
    // The label carries the step's name: a step recorded as 删除 reads 撤销“删除”; with nothing left to
    // undo, the plain label returns.
    m_undo->setText(m_history->canUndo() ? QStringLiteral("撤销“%1”").arg(m_history->undoName())
                                         : QStringLiteral("撤销"));
    m_redo->setText(m_history->canRedo() ? QStringLiteral("重做“%1”").arg(m_history->redoName())
                                         : QStringLiteral("重做"));
}

void SheetItemMenu::showMenu(const QPoint &at)
{
    // The position arrives in viewport coordinates, so it is mapped from the viewport rather than
    // from the table; popup does not block.
    m_menu->popup(m_table->viewport()->mapToGlobal(at));
}

void SheetItemMenu::moveToSection()
{
    if (m_rows->selectedItems().isEmpty())
        return;
    const QVector<SheetSection> sections = m_store->sections(m_store->currentProject());
    // The first selected item's 部位 stands in for the whole selection when choosing the default
    // entry.
    const qint64 own = m_store->item(m_rows->selectedItems().constFirst()).sectionId;
    QStringList names;
    // Example: sections A (own), B and C give offered 1, so the dialog opens on B; with A as the
    // only section offered stays -1 and qMax turns it into 0.
    int offered = -1; // the first 部位 the items are not in already
    for (const SheetSection &section : sections) {
        if (offered < 0 && section.id != own)
            offered = names.size();
        names << section.name;
    }
    const int chosen = s_choose(m_window, QStringLiteral("移动到部位"),
                                QStringLiteral("把所选各项移到部位："), names, qMax(offered, 0));
    // Checked against the list's size as well as -1, since a replaced s_choose may return any
    // number.
    if (chosen < 0 || chosen >= sections.size())
        return;
    m_rows->moveSelectionTo(sections.at(chosen).id, sections.at(chosen).name);
}

// Any 部位 of any project: two buildings of one design are one copy apart.
void SheetItemMenu::copyToSection()
{
    if (m_rows->selectedItems().isEmpty())
        return;
    QVector<qint64> targets;
    QStringList names;
    // Flattens each listed project's sections into two parallel lists, so one chosen index picks
    // both the id and its label.
    for (const SheetProject &project : m_store->projects(false)) {
        for (const SheetSection &section : m_store->sections(project.id)) {
            targets << section.id;
            // A project 一号楼 with a section 基础 is listed as "一号楼 / 基础".
            names << QStringLiteral("%1 / %2").arg(project.name, section.name);
        }
    }
    // Unlike moveToSection, the default is simply the first entry; the items' own 部位 is not
    // skipped.
    const int chosen = s_choose(m_window, QStringLiteral("复制到"),
                                QStringLiteral("把所选各项复制到（工程 / 部位）："), names, 0);
    if (chosen < 0 || chosen >= targets.size())
        return;
    // The label passed on is the combined "project / section" text, not the bare section name that
    // moveToSection passes.
    m_rows->copySelectionTo(targets.at(chosen), names.at(chosen));
}
