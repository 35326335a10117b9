#include "sheetfilter.h"

#include "sheet/model/sheetrow.h"
#include "sheettablemodel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>

namespace {

// Typing goes on undisturbed; the table follows once a key has rested. An
// input method hands over whole words, so a short rest is enough.
constexpr int DelayMs = 80;

} // namespace

SheetFilter::SheetFilter(SheetTableModel *model, QTableView *table, QObject *parent)
    : QObject(parent), m_model(model), m_table(table),
      m_field(new QLineEdit(table->parentWidget())), m_delay(new QTimer(this))
{
    m_field->setObjectName(QStringLiteral("sheetFilter"));
    m_field->setPlaceholderText(QStringLiteral("筛选：项目、部位、备注或计算式"));
    m_field->setAccessibleName(QStringLiteral("筛选"));
    m_field->setClearButtonEnabled(true);
    m_delay->setSingleShot(true);
    m_delay->setInterval(DelayMs);
    connect(m_field, &QLineEdit::textChanged, m_delay, qOverload<>(&QTimer::start));
    connect(m_delay, &QTimer::timeout, this, &SheetFilter::apply);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SheetFilter::apply);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int) { applyFrom(first); });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { rewind(first, last); });
}

// The last rows go (to be read again): the count and the 部位 the next row
// is in are taken back to where they begin.
void SheetFilter::rewind(int first, int last)
{
    if (m_text.isEmpty())
        return;
    const QVector<SheetRow> &rows = m_model->rows();
    for (int r = first; r <= last; ++r) {
        if (!rows.at(r).isHeader() && !m_table->isRowHidden(r))
            --m_shown;
    }
    m_section.clear();
    m_sectionMatches = false;
    m_header = -1;
    m_headerShown = false;
    for (int r = first - 1; r >= 0; --r) {
        if (rows.at(r).isSectionLine()) {
            m_section = rows.at(r).caption;
            m_sectionMatches = !m_text.isEmpty() && m_section.contains(m_text, Qt::CaseInsensitive);
            m_header = r;
            m_headerShown = !m_table->isRowHidden(r);
            return;
        }
    }
}

// Without making each row's 项目 text: a large project has 300 000 rows.
bool SheetFilter::matches(const SheetRow &row) const
{
    const bool project = m_text.contains(QLatin1Char(' '))
                             ? row.project().contains(m_text, Qt::CaseInsensitive)
                             : row.kindTitle.contains(m_text, Qt::CaseInsensitive) ||
                                   row.caption.contains(m_text, Qt::CaseInsensitive);
    return project || row.remark.contains(m_text, Qt::CaseInsensitive) ||
           row.formula.contains(m_text, Qt::CaseInsensitive) ||
           row.symbolic.contains(m_text, Qt::CaseInsensitive);
}

void SheetFilter::apply()
{
    m_text = m_field->text().trimmed();
    m_shown = 0;
    applyFrom(0);
}

// A 部位's line shows while one of its items does; the section name counts
// for each of its items. 小计 lines show only while nothing is filtered out.
// Rows only ever come at the end until the next reset, so a later call goes
// on from where the last one left its 部位.
void SheetFilter::applyFrom(int first)
{
    const QVector<SheetRow> &rows = m_model->rows();
    QHeaderView *lines = m_table->verticalHeader();
    // Each row hidden with the header painting would place every row again:
    // a large project took most of a minute.
    const bool painting = lines->updatesEnabled();
    lines->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([lines, painting] { lines->setUpdatesEnabled(painting); });
    if (m_text.isEmpty()) {
        for (int r = first; r < rows.size(); ++r) {
            if (m_table->isRowHidden(r))
                m_table->setRowHidden(r, false);
        }
        m_shown = rows.size();
        Q_EMIT filtered(m_shown);
        return;
    }
    if (first == 0) {
        m_section.clear();
        m_sectionMatches = false;
        m_header = -1;
        m_headerShown = false;
    }
    for (int r = first; r < rows.size(); ++r) {
        const SheetRow &row = rows.at(r);
        // A 小计 adds up the whole 部位, not what the filter leaves.
        if (row.subtotal) {
            m_table->setRowHidden(r, true);
            continue;
        }
        if (row.isHeader()) {
            m_section = row.caption;
            m_sectionMatches = m_section.contains(m_text, Qt::CaseInsensitive);
            m_header = r;
            m_headerShown = false;
            m_table->setRowHidden(r, true);
            continue;
        }
        const bool match = m_sectionMatches || matches(row);
        m_table->setRowHidden(r, !match);
        if (!match)
            continue;
        ++m_shown;
        if (m_header >= 0 && !m_headerShown) {
            m_table->setRowHidden(m_header, false);
            m_headerShown = true;
        }
    }
    Q_EMIT filtered(m_shown);
}
