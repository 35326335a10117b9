#include "sheettablemodel.h"

#include "sheet/model/sheetrowbuilder.h"

#include "sheet/model/sheettext.h"
#include "sheet/store/sheetstore.h"
#include "sheetdropplace.h"
#include "sheetlinedata.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

// Items read at a time, and how long one turn of the event loop may read.
// The first turn reads one short slice, a screenful and more, so that the
// window paints its rows (or the 汇总 in view its totals) without waiting.
constexpr int FirstSliceItems = 100;
constexpr int SliceItems = 400;
constexpr qint64 TurnMs = 60;
// Rows read again are shown first; those they replace are freed after, a
// slice a turn: freeing 200 000 rows at once stood the window still 100 ms.
constexpr int ReleaseDelayMs = 250;
constexpr int ReleaseSlice = 10000;

const QString ItemsMime = QStringLiteral("application/x-calcsheet-items");

} // namespace

SheetTableModel::SheetTableModel(SheetStore *store, QObject *parent)
    : QAbstractTableModel(parent), m_store(store), m_turns(new QTimer(this)),
      m_release(new QTimer(this))
{
    m_turns->setSingleShot(true);
    connect(m_turns, &QTimer::timeout, this, &SheetTableModel::readTurn);
    m_release->setSingleShot(true);
    connect(m_release, &QTimer::timeout, this, &SheetTableModel::releaseSome);
    connect(m_store, &SheetStore::itemAdded, this, &SheetTableModel::addItem);
    connect(m_store, &SheetStore::itemsChanged, this, &SheetTableModel::reloadFrom);
    connect(m_store, &SheetStore::itemRemarkChanged, this, &SheetTableModel::updateRemark);
    connect(m_store, &SheetStore::currentProjectChanged, this, &SheetTableModel::reload);
    connect(m_store, &SheetStore::sectionsChanged, this, &SheetTableModel::reload);
    reload();
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SheetRow::ColumnCount;
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const SheetRow &row = m_rows.at(index.row());
    if (row.subtotal)
        return SheetLineData::subtotal(row, index.column(), role,
                                       hasSectionLines() ? sectionName(row.sectionId) : QString());
    if (row.isHeader())
        return SheetLineData::sectionLine(row, index.column(), role);
    return SheetLineData::item(row, index.column(), role);
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return SheetRow::columnTitles().value(section);
    if (role == Qt::TextAlignmentRole)
        return SheetLineData::alignment(section);
    return QVariant();
}

bool SheetTableModel::isHeader(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).isHeader();
}

bool SheetTableModel::isSectionLine(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).isSectionLine();
}

void SheetTableModel::setSubtotalsShown(bool shown)
{
    if (shown == m_lines.subtotals())
        return;
    m_lines.setSubtotals(shown);
    reload();
}

QVector<SheetRow> SheetTableModel::itemRows() const
{
    if (!hasSectionLines() && !subtotalsShown())
        return m_rows;
    QVector<SheetRow> rows;
    rows.reserve(m_rows.size());
    for (const SheetRow &row : m_rows) {
        if (!row.isHeader())
            rows << row;
    }
    return rows;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    // Items are dropped between lines, onto a 部位's line or below the last.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (isHeader(index.row()))
        return isSectionLine(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsDropEnabled
                                          : Qt::ItemIsEnabled;
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    if (index.isValid() && index.column() == SheetRow::Remark)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SheetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return role == Qt::EditRole && setRemark(index, value.toString(), 0);
}

qint64 SheetTableModel::versionAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_store->seenVersion(m_rows.at(row).itemId) : 0;
}

bool SheetTableModel::setRemark(const QModelIndex &index, const QString &typed, qint64 basedOn)
{
    if (!index.isValid() || index.column() != SheetRow::Remark || index.row() >= m_rows.size())
        return false;
    // Never half a surrogate pair: the store would keep it as bytes no reader takes.
    const QString remark = SheetText::cut(typed.trimmed(), RemarkLimit);
    const SheetRow &row = m_rows.at(index.row());
    if (remark == row.remark)
        return true;
    const qint64 itemId = row.itemId;
    const QString old = row.remark;
    // The store's itemRemarkChanged updates the rows once the change is committed.
    if (!m_store->setRemark(row.resultId, remark, basedOn)) {
        Q_EMIT remarkRefused(m_store->lastError());
        return false;
    }
    Q_EMIT remarkEdited(itemId, old, remark);
    return true;
}

void SheetTableModel::reload()
{
    Q_EMIT aboutToReload();
    m_turns->stop();
    beginResetModel();
    m_rows = QVector<SheetRow>(); // a large project's room goes too
    m_widestQuantity.clear();
    m_readFailure.clear();
    m_project = m_store->currentProject();
    readSections();
    m_closingLines = 0;
    resumeAfterKeptRows();
    m_loading = true;
    endResetModel();
    m_roomMade = false;
    readFirstSlice();
}

void SheetTableModel::reloadFrom(qint64 projectId, qint64 fromOrder)
{
    if (fromOrder <= 0 || projectId != m_project || m_loading || !m_readFailure.isEmpty() ||
        m_store->currentProject() != m_project ||
        m_store->hasNamedSections(m_project) != hasSectionLines()) {
        reload();
        return;
    }
    // The first item that may have changed, with its 部位's line or the
    // 小计 over it: they are made again as the rows come.
    int cut = m_rows.size();
    for (int r = m_rows.size() - 1; r >= 0; --r) {
        const SheetRow &row = m_rows.at(r);
        if (row.isHeader())
            continue;
        if (row.order < fromOrder)
            break;
        cut = r;
    }
    while (cut > 0 && m_rows.at(cut - 1).isHeader())
        --cut;
    Q_EMIT aboutToReload();
    m_turns->stop();
    // Reading already while the rows go: the 汇总 waits for the rest.
    m_loading = true;
    if (cut < m_rows.size()) {
        beginRemoveRows(QModelIndex(), cut, m_rows.size() - 1);
        // Freed once the rows read again are shown: freeing a large project's
        // tail took longer than reading its first slice again.
        QVector<SheetRow> tail;
        tail.reserve(m_rows.size() - cut);
        std::move(m_rows.begin() + cut, m_rows.end(), std::back_inserter(tail));
        m_released.push_back(std::move(tail));
        m_rows.resize(cut);
        m_closingLines = 0;
        endRemoveRows();
        m_release->start(ReleaseDelayMs);
    }
    resumeAfterKeptRows();
    readFirstSlice();
}

// Reading comes first: the rows are freed once it rests.
void SheetTableModel::releaseSome()
{
    if (m_loading) {
        m_release->start(ReleaseDelayMs);
        return;
    }
    if (m_released.empty())
        return;
    QVector<SheetRow> &last = m_released.back();
    if (last.size() > ReleaseSlice)
        last.resize(last.size() - ReleaseSlice);
    else
        m_released.pop_back();
    if (!m_released.empty())
        m_release->start(0);
}

// Reading goes on after the last item kept, its 部位's items added up again
// for the 小计; with nothing kept, from the start.
void SheetTableModel::resumeAfterKeptRows()
{
    m_lastOrder = 0;
    m_nextItemNumber = 1;
    int last = m_rows.size() - 1;
    while (last >= 0 && m_rows.at(last).isHeader())
        --last;
    m_lines.resumeAfter(m_rows, last);
    if (last < 0)
        return;
    m_lastOrder = m_rows.at(last).order;
    m_nextItemNumber = m_rows.at(last).itemNumber + 1;
}

// A first short slice now, so the rows in view are shown at once; the rest
// from the event loop.
void SheetTableModel::readFirstSlice()
{
    if (readSlice(0, FirstSliceItems))
        continueLoading();
    else
        Q_EMIT loaded();
}

// Room for the whole project at once, on the first turn after the paint:
// growing a vector of 300 000 rows copies it, and the last copy alone stood
// the window still for 90 ms.
void SheetTableModel::makeRoom()
{
    m_roomMade = true;
    const int perItem =
        m_nextItemNumber > 1 ? (m_rows.size() + m_nextItemNumber - 2) / (m_nextItemNumber - 1) : 1;
    m_rows.reserve(m_store->itemCount(m_project) * perItem + m_rows.size());
}

void SheetTableModel::setHeld(bool held)
{
    m_held = held;
    if (m_held)
        m_turns->stop();
    else if (m_loading)
        continueLoading();
}

bool SheetTableModel::finishLoading(const Progress &progress)
{
    if (!m_loading)
        return true;
    while (m_loading) {
        readSlice(TurnMs, SliceItems);
        if (progress && m_loading && !progress(m_nextItemNumber - 1))
            return false;
    }
    Q_EMIT loaded();
    return true;
}

QVector<SheetRow> SheetTableModel::rowsOf(const QVector<qint64> &resultIds) const
{
    QHash<qint64, bool> wanted;
    for (qint64 id : resultIds)
        wanted.insert(id, true);
    QVector<SheetRow> found;
    for (const SheetRow &row : m_rows) {
        if (wanted.contains(row.resultId))
            found << row;
    }
    return found;
}

// Reads slices of up to items until the time is up; false once the project
// has been read or the reading stopped on an error. The store counts the
// reads that stopped, so one of this model's is told apart from any earlier.
bool SheetTableModel::readSlice(qint64 budgetMs, int items)
{
    QElapsedTimer timer;
    timer.start();
    QVector<SheetRow> read;
    do {
        const int failures = m_store->readFailureCount();
        const QVector<SheetRow> slice =
            m_store->rows(m_project, m_lastOrder, items, m_nextItemNumber);
        if (m_store->readFailureCount() != failures)
            m_readFailure = m_store->lastReadFailure();
        if (slice.isEmpty()) {
            m_loading = false;
            break;
        }
        const int got = slice.constLast().itemNumber - m_nextItemNumber + 1;
        m_lastOrder = slice.constLast().order;
        m_nextItemNumber = slice.constLast().itemNumber + 1;
        read += slice;
        // A short slice was the project's last; one that stopped on an error
        // ends the reading too, its rows shown and the failure told.
        if (got < items || !m_readFailure.isEmpty())
            m_loading = false;
    } while (m_loading && timer.elapsed() < budgetMs);
    append(read);
    if (!m_readFailure.isEmpty())
        Q_EMIT readFailed(m_readFailure);
    return m_loading;
}

// A zero timer, not a posted call: the event loop paints and takes input
// before each turn, so the window shows its first rows at once.
void SheetTableModel::continueLoading()
{
    if (!m_held)
        m_turns->start(0);
}

void SheetTableModel::readTurn()
{
    if (!m_loading)
        return;
    if (!m_roomMade)
        makeRoom();
    if (readSlice(TurnMs, SliceItems))
        continueLoading();
    else
        Q_EMIT loaded();
}

void SheetTableModel::append(const QVector<SheetRow> &rows)
{
    // The lines closing the table go below whatever comes now, made again at
    // the end.
    if (!rows.isEmpty())
        dropClosingLines();
    for (const SheetRow &row : rows) {
        if (row.quantity.size() > m_widestQuantity.size())
            m_widestQuantity = row.quantity;
    }
    QVector<SheetRow> shown =
        rows.isEmpty() ? rows : m_lines.linesFor(rows, rows.constFirst().itemNumber - 1);
    if (!m_loading && m_closingLines == 0) {
        const QVector<SheetRow> closing = m_lines.closingLines(m_nextItemNumber - 1);
        m_closingLines = closing.size();
        shown += closing;
    }
    if (shown.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + shown.size() - 1);
    m_rows += shown;
    endInsertRows();
}

void SheetTableModel::dropClosingLines()
{
    if (m_closingLines == 0)
        return;
    beginRemoveRows(QModelIndex(), m_rows.size() - m_closingLines, m_rows.size() - 1);
    m_rows.resize(m_rows.size() - m_closingLines);
    m_closingLines = 0;
    endRemoveRows();
}

// Items kept while the project is still being read arrive with its slices;
// after a reading that stopped short, a new item's number would be wrong.
void SheetTableModel::addItem(const SheetItem &item)
{
    if (m_loading || !m_readFailure.isEmpty() || item.projectId != m_project)
        return;
    // Put into a 部位 above the last row read: numbered anew from its place.
    if (item.order <= m_lastOrder) {
        reload();
        return;
    }
    const QVector<SheetRow> rows = SheetRowBuilder::rowsOf({item}, m_nextItemNumber);
    if (rows.isEmpty())
        return;
    m_lastOrder = item.order;
    ++m_nextItemNumber;
    append(rows);
}

// An item has one 备注, shown on each of its rows.
void SheetTableModel::updateRemark(qint64 itemId, const QString &remark)
{
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).itemId != itemId)
            continue;
        m_rows[r].remark = remark;
        const QModelIndex cell = index(r, SheetRow::Remark);
        Q_EMIT dataChanged(cell, cell);
    }
}

// 部位 lines are shown once a project has more than its first, unnamed 部位.
void SheetTableModel::readSections()
{
    m_lines.setSections(m_store->sections(m_project), m_store->hasNamedSections(m_project));
}

QStringList SheetTableModel::mimeTypes() const
{
    return {ItemsMime};
}

// The items of the lines, each once in table order, marked as this table's:
// item ids mean nothing to another window or running copy.
QMimeData *SheetTableModel::mimeData(const QModelIndexList &indexes) const
{
    QVector<int> lines;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !isHeader(index.row()))
            lines << index.row();
    }
    std::sort(lines.begin(), lines.end());
    QVector<qint64> items;
    for (int line : lines) {
        if (items.isEmpty() || items.constLast() != m_rows.at(line).itemId)
            items << m_rows.at(line).itemId;
    }
    auto *data = new QMimeData;
    data->setData(ItemsMime, SheetDropPlace::payload(this, items));
    return data;
}

QVector<qint64> SheetTableModel::draggedItems(const QMimeData *data) const
{
    if (!data || !data->hasFormat(ItemsMime))
        return {};
    return SheetDropPlace::items(this, data->data(ItemsMime));
}

bool SheetTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                      const QModelIndex &) const
{
    return action == Qt::MoveAction && !m_loading && !draggedItems(data).isEmpty();
}

// False whatever happens: the view then takes no rows away itself; the store
// moves the items and the rows are read again, once the view's drop is over.
bool SheetTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                   const QModelIndex &parent)
{
    const QVector<qint64> items = draggedItems(data);
    if (action != Qt::MoveAction || items.isEmpty() || m_loading)
        return false;
    const bool onto = row < 0 && parent.isValid();
    const int line = onto ? parent.row() : row < 0 ? m_rows.size() : row;
    const std::optional<SheetDropPlace> place = SheetDropPlace::at(m_rows, line, onto, items);
    if (place) {
        const SheetDropPlace to = *place;
        QMetaObject::invokeMethod(
            this, [this, items, to] { Q_EMIT dropRequested(items, to.sectionId, to.beforeItemId); },
            Qt::QueuedConnection);
    }
    return false;
}
