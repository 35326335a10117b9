#include "sheetviewkeeper.h"

#include "sheettablemodel.h"

#include <QItemSelection>
#include <QScrollBar>
#include <QTableView>

SheetViewKeeper::SheetViewKeeper(QTableView *table, SheetTableModel *model)
    : QObject(table), m_table(table), m_model(model)
{
    m_project = m_model->project();
    connect(m_model, &SheetTableModel::aboutToReload, this, &SheetViewKeeper::save);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &SheetViewKeeper::noteBottom);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { restore(first, last); });
    connect(m_model, &SheetTableModel::loaded, this, &SheetViewKeeper::finish);
}

void SheetViewKeeper::save()
{
    // Nothing shown (all deleted, about to be taken back): what was shown
    // before stays the thing to return to.
    if (m_model->rowCount() == 0 && m_model->project() == m_project) {
        m_restoring = true;
        return;
    }
    const QVector<SheetRow> &rows = m_model->rows();
    m_selected.clear();
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        m_selected.insert(rows.at(index.row()).resultId);
    const QModelIndex current = m_table->currentIndex();
    m_current = current.isValid() ? rows.at(current.row()).resultId : 0;
    m_currentColumn = current.isValid() ? current.column() : 0;
    // A 部位's or 小计 line has no result to find it by: the first item's
    // row from the top stands for the view.
    int top = m_table->rowAt(0);
    while (top >= 0 && top < rows.size() && rows.at(top).isHeader())
        ++top;
    m_top = top >= 0 && top < rows.size() ? rows.at(top).resultId : 0;
    m_savedTopRow = top;
    m_topRow = -1;
    // While rows are still coming, the last one read is not the bottom:
    // whether the view follows new rows stays as it was.
    const QScrollBar *bar = m_table->verticalScrollBar();
    if (!m_model->isLoading())
        m_atBottom = bar->value() == bar->maximum();
    m_project = m_model->project();
    m_restoring = true;
}

void SheetViewKeeper::noteBottom()
{
    if (m_restoring)
        return;
    const QScrollBar *bar = m_table->verticalScrollBar();
    m_atBottom = bar->value() == bar->maximum();
}

void SheetViewKeeper::restore(int first, int last)
{
    if (m_restoring && m_model->project() != m_project) {
        m_selected.clear();
        m_current = 0;
        m_top = 0;
        m_topRow = -1;
        m_atBottom = true;
        m_project = m_model->project();
    }
    if (m_restoring) {
        const QVector<SheetRow> &rows = m_model->rows();
        // Kept above the rows read again (a change below it): where it was.
        if (m_top && m_savedTopRow >= 0 && m_savedTopRow < first &&
            rows.at(m_savedTopRow).resultId == m_top) {
            m_topRow = m_savedTopRow;
            m_top = 0;
        }
        QItemSelection selection;
        for (int r = first; r <= last; ++r) {
            const qint64 id = rows.at(r).resultId;
            if (m_selected.contains(id) || isChosen(rows.at(r))) {
                int end = r;
                while (end < last && (m_selected.contains(rows.at(end + 1).resultId) ||
                                      isChosen(rows.at(end + 1))))
                    ++end;
                selection.select(m_model->index(r, 0),
                                 m_model->index(end, m_model->columnCount() - 1));
                r = end;
            }
        }
        for (int r = first; r <= last && (m_current || m_top); ++r) {
            const qint64 id = rows.at(r).resultId;
            if (id == 0)
                continue;
            if (id == m_current) {
                m_table->selectionModel()->setCurrentIndex(m_model->index(r, m_currentColumn),
                                                           QItemSelectionModel::NoUpdate);
                m_current = 0;
            }
            if (id == m_top && !m_atBottom) {
                m_topRow = r;
                m_top = 0;
            }
        }
        if (!selection.isEmpty())
            m_table->selectionModel()->select(selection, QItemSelectionModel::Select);
        // Until the rows below it are in, the row cannot reach the top: tried
        // again with every slice.
        if (m_topRow >= 0) {
            m_table->scrollTo(m_model->index(m_topRow, 0), QAbstractItemView::PositionAtTop);
            if (m_table->rowAt(0) == m_topRow)
                m_topRow = -1;
        }
    }
    if (m_atBottom)
        m_table->scrollToBottom();
}

void SheetViewKeeper::finish()
{
    m_restoring = false;
    m_selectedItems.clear();
}

bool SheetViewKeeper::isChosen(const SheetRow &row) const
{
    return !row.isHeader() && m_selectedItems.contains(row.itemId);
}

void SheetViewKeeper::selectItems(const QVector<qint64> &itemIds)
{
    if (itemIds.isEmpty())
        return;
    m_selectedItems = QSet<qint64>(itemIds.cbegin(), itemIds.cend());
    m_selected.clear();
    m_current = 0;
    QItemSelection selection;
    int first = -1;
    const QVector<SheetRow> &rows = m_model->rows();
    for (int r = 0; r < rows.size(); ++r) {
        if (!isChosen(rows.at(r)))
            continue;
        selection.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
        if (first < 0)
            first = r;
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        m_table->selectionModel()->setCurrentIndex(m_model->index(first, 0),
                                                   QItemSelectionModel::NoUpdate);
        m_table->scrollTo(m_model->index(first, 0));
    }
    // Rows still to come are chosen as they arrive.
    if (!m_model->isLoading())
        m_selectedItems.clear();
}
