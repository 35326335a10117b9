#include "sheetrowactions.h"

#include "sheet/export/sheetexport.h"
#include "sheet/store/sheetstore.h"
#include "sheetdialogs.h"
#include "sheethistory.h"
#include "sheetselectionsum.h"
#include "sheettablemodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTableView>

#include <memory>

SheetRowActions::SheetRowActions(SheetStore *store, SheetTableModel *model, QTableView *table,
                                 SheetHistory *history, QWidget *window)
    : QObject(window), m_store(store), m_model(model), m_table(table), m_history(history),
      m_window(window)
{
}

// Ctrl+A selects the rows a filter hides too: every action acts on what is
// shown, never on what the user cannot see.
QModelIndexList SheetRowActions::shownSelectedRows() const
{
    QModelIndexList shown;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows()) {
        if (!m_table->isRowHidden(index.row()))
            shown << index;
    }
    return shown;
}

QString SheetRowActions::selectionSum() const
{
    QVector<const SheetRow *> rows;
    for (const QModelIndex &index : shownSelectedRows())
        rows << &m_model->rows().at(index.row());
    return SheetSelectionSum::describe(rows);
}

QVector<qint64> SheetRowActions::selectedResults() const
{
    QVector<qint64> ids;
    for (const QModelIndex &index : shownSelectedRows()) {
        const SheetRow &row = m_model->rows().at(index.row());
        if (!row.isHeader())
            ids << row.resultId;
    }
    return ids;
}

void SheetRowActions::copySelection()
{
    const QVector<qint64> ids = selectedResults();
    if (ids.isEmpty()) {
        Q_EMIT message(QStringLiteral("请先选择要复制的行。"));
        return;
    }
    Q_EMIT aboutToAct();
    if (!SheetDialogs::readAll(m_window, m_model, m_store, QStringLiteral("复制")))
        return;
    const QVector<SheetRow> rows = m_model->rowsOf(ids);
    QGuiApplication::clipboard()->setMimeData(SheetExport::mimeData(rows));
    Q_EMIT message(QStringLiteral("已复制 %1 行，可直接粘贴到电子表格。").arg(rows.size()));
}

void SheetRowActions::deleteSelection()
{
    const QVector<qint64> ids = selectedResults();
    if (ids.isEmpty())
        return;
    const QVector<qint64> items = selectedItems();
    const QModelIndexList chosen = shownSelectedRows();
    int first = m_model->rowCount();
    for (const QModelIndex &index : chosen)
        first = qMin(first, index.row());
    Q_EMIT aboutToAct();
    const qint64 batch = SheetDialogs::busy([&] { return m_store->remove(ids); });
    if (batch == 0) {
        Q_EMIT message(QStringLiteral("删除失败：%1").arg(m_store->lastError()));
        return;
    }
    keepDeletion(QStringLiteral("删除 %1 行").arg(ids.size()), ids, batch, items);
    const int next = qMin(first, m_model->rowCount() - 1);
    if (next >= 0)
        m_table->selectRow(next);
    Q_EMIT message(QStringLiteral("已删除 %1 行。按 Ctrl+Z 可撤销。").arg(ids.size()));
}

void SheetRowActions::clearSheet()
{
    Q_EMIT aboutToAct();
    if (!SheetDialogs::readAll(m_window, m_model, m_store, QStringLiteral("清空")))
        return;
    QVector<qint64> ids;
    ids.reserve(m_model->rowCount());
    for (const SheetRow &row : m_model->rows()) {
        if (!row.isHeader())
            ids << row.resultId;
    }
    if (ids.isEmpty())
        return;
    const QString question = QStringLiteral("要清空计算书中的全部 %1 行吗？（工程“%2”）\n"
                                            "在关闭此窗口之前，可按 Ctrl+Z 撤销。")
                                 .arg(ids.size())
                                 .arg(m_store->currentProjectName());
    if (!SheetDialogs::confirm(m_window, QStringLiteral("清空计算书"), question,
                               QStringLiteral("清空")))
        return;
    const qint64 batch = SheetDialogs::busy([&] { return m_store->clear(ids); });
    if (batch == 0) {
        Q_EMIT message(QStringLiteral("清空失败：%1").arg(m_store->lastError()));
        return;
    }
    keepDeletion(QStringLiteral("清空 %1 行").arg(ids.size()), ids, batch, {});
    Q_EMIT message(QStringLiteral("已清空 %1 行。按 Ctrl+Z 可撤销。").arg(ids.size()));
}

// Undone by taking the batch back; done again by hiding the same rows
// under a new batch, which the next undo takes back.
void SheetRowActions::keepDeletion(const QString &name, const QVector<qint64> &ids, qint64 batch,
                                   const QVector<qint64> &items)
{
    auto current = std::make_shared<qint64>(batch);
    SheetStore *store = m_store;
    m_history->record(
        name, [store, current] { return store->restore(*current); },
        [store, current, ids] {
            *current = store->clear(ids);
            return *current != 0;
        },
        items);
}

QVector<qint64> SheetRowActions::selectedItems() const
{
    QVector<qint64> items;
    QModelIndexList chosen = shownSelectedRows();
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : chosen) {
        const SheetRow &row = m_model->rows().at(index.row());
        if (!row.isHeader() && (items.isEmpty() || items.constLast() != row.itemId) &&
            !items.contains(row.itemId))
            items << row.itemId;
    }
    return items;
}

void SheetRowActions::moveSelectionUp()
{
    moveSelection(-1);
}

void SheetRowActions::moveSelectionDown()
{
    moveSelection(1);
}

// Up: before the nearest item above that is not moved, or to the end of the
// 部位 above when that item is in it. Down: after the nearest item below, or
// to the start of the 部位 below.
void SheetRowActions::moveSelection(int step)
{
    const QVector<qint64> items = selectedItems();
    if (items.isEmpty())
        return;
    Q_EMIT aboutToAct();
    const QVector<SheetRow> &rows = m_model->rows();
    int edge = -1;
    for (int r = 0; r < rows.size(); ++r) {
        if (items.contains(rows.at(r).itemId)) {
            edge = r;
            if (step < 0)
                break;
        }
    }
    if (edge < 0)
        return;
    // The neighbouring item not moved, and for a move down the one after it.
    auto neighbour = [&](int from, int direction) -> int {
        for (int r = from + direction; r >= 0 && r < rows.size(); r += direction) {
            const SheetRow &row = rows.at(r);
            if (!row.isHeader() && !items.contains(row.itemId) &&
                row.itemId != rows.at(from).itemId)
                return r;
        }
        return -1;
    };
    const int next = neighbour(edge, step);
    if (next < 0) {
        Q_EMIT message(step < 0 ? QStringLiteral("已在最上面。") : QStringLiteral("已在最下面。"));
        return;
    }
    const qint64 section = rows.at(next).sectionId;
    qint64 before = rows.at(next).itemId;
    // Up out of the first place of a 部位: to the end of the one above.
    if (step < 0 && section != rows.at(edge).sectionId)
        before = 0;
    // Down out of the last place of a 部位: to the start of the one below.
    if (step > 0 && section == rows.at(edge).sectionId) {
        const int after = neighbour(next, 1);
        before = after >= 0 && rows.at(after).sectionId == section ? rows.at(after).itemId : 0;
    }
    moveItems(items, section, before, step < 0 ? QStringLiteral("上移") : QStringLiteral("下移"));
}

// Moves the items, keeps the move in the history under its name and selects
// them again in their new place; false, with the reason said, when it failed.
bool SheetRowActions::moveItems(const QVector<qint64> &items, qint64 sectionId, qint64 beforeItemId,
                                const QString &name)
{
    const QVector<SheetPlace> places = m_store->places(items);
    const bool moved =
        SheetDialogs::busy([&] { return m_store->moveItems(items, sectionId, beforeItemId); });
    if (!moved) {
        Q_EMIT message(QStringLiteral("移动失败：%1").arg(m_store->lastError()));
        return false;
    }
    // Undone and redone only while the items stand where this move, or its
    // undo, left them: another's later move is not taken back.
    SheetExpectation there, back;
    for (const SheetPlace &place : places) {
        there.sections.insert(place.itemId, sectionId);
        back.sections.insert(place.itemId, place.sectionId);
    }
    SheetStore *store = m_store;
    m_history->record(
        name, [store, places, there] { return store->restorePlaces(places, there); },
        [store, items, sectionId, beforeItemId, back] {
            return store->moveItems(items, sectionId, beforeItemId, back);
        },
        items);
    reselect(items);
    return true;
}

void SheetRowActions::moveSelectionTo(qint64 sectionId, const QString &sectionName)
{
    const QVector<qint64> items = selectedItems();
    if (items.isEmpty())
        return;
    Q_EMIT aboutToAct();
    if (!moveItems(items, sectionId, 0,
                   QStringLiteral("移动 %1 项到“%2”").arg(items.size()).arg(sectionName)))
        return;
    Q_EMIT message(QStringLiteral("已移动 %1 项到“%2”。按 Ctrl+Z 可撤销。")
                       .arg(items.size())
                       .arg(sectionName));
}

void SheetRowActions::moveDropped(const QVector<qint64> &itemIds, qint64 sectionId,
                                  qint64 beforeItemId)
{
    Q_EMIT aboutToAct();
    if (!moveItems(itemIds, sectionId, beforeItemId,
                   QStringLiteral("拖动 %1 项").arg(itemIds.size())))
        return;
    Q_EMIT message(QStringLiteral("已移动 %1 项。按 Ctrl+Z 可撤销。").arg(itemIds.size()));
}

void SheetRowActions::copySelectionTo(qint64 sectionId, const QString &placeName)
{
    const QVector<qint64> items = selectedItems();
    if (items.isEmpty())
        return;
    Q_EMIT aboutToAct();
    const QVector<qint64> copies =
        SheetDialogs::busy([&] { return m_store->copyItems(items, sectionId); });
    if (copies.isEmpty()) {
        Q_EMIT message(QStringLiteral("复制失败：%1").arg(m_store->lastError()));
        return;
    }
    // Undone by hiding the copies' rows; done again by taking them back.
    auto batch = std::make_shared<qint64>(0);
    SheetStore *store = m_store;
    m_history->record(
        QStringLiteral("复制 %1 项到“%2”").arg(copies.size()).arg(placeName),
        [store, batch, copies] {
            *batch = store->clear(store->resultIds(copies));
            return *batch != 0;
        },
        [store, batch] { return store->restore(*batch); }, copies);
    Q_EMIT message(
        QStringLiteral("已复制 %1 项到“%2”。按 Ctrl+Z 可撤销。").arg(copies.size()).arg(placeName));
}

// The moved items stay selected where they now stand.
void SheetRowActions::reselect(const QVector<qint64> &itemIds)
{
    QItemSelection selection;
    const QVector<SheetRow> &rows = m_model->rows();
    int first = -1;
    for (int r = 0; r < rows.size(); ++r) {
        if (!itemIds.contains(rows.at(r).itemId) || rows.at(r).isHeader())
            continue;
        selection.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
        if (first < 0)
            first = r;
    }
    if (first < 0)
        return;
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_table->scrollTo(m_model->index(first, 0));
}
