#include "sheetfilter.h"

#include "sheettablemodel.h"

#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace {

// Typing goes on undisturbed; the table follows once a key has rested.
constexpr int DelayMs = 120;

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
}

void SheetFilter::apply()
{
    m_text = m_field->text().trimmed();
    m_shown = 0;
    applyFrom(0);
}

// A 部位's line shows while one of its items does; the section name counts
// for each of its items. 小计 lines show only while nothing is filtered out.
void SheetFilter::applyFrom(int first)
{
    const QVector<SheetRow> &rows = m_model->rows();
    if (m_text.isEmpty()) {
        for (int r = first; r < rows.size(); ++r) {
            if (m_table->isRowHidden(r))
                m_table->setRowHidden(r, false);
        }
        m_shown = rows.size();
        Q_EMIT filtered(m_shown);
        return;
    }
    QString section;
    int header = -1;
    bool headerShown = false;
    for (int r = 0; r < rows.size(); ++r) {
        const SheetRow &row = rows.at(r);
        // A 小计 adds up the whole 部位, not what the filter leaves.
        if (row.subtotal) {
            if (r >= first)
                m_table->setRowHidden(r, true);
            continue;
        }
        if (row.isHeader()) {
            section = row.caption;
            header = r;
            headerShown = false;
            if (r >= first)
                m_table->setRowHidden(r, true);
            continue;
        }
        if (r < first)
            continue;
        const bool match = row.project().contains(m_text, Qt::CaseInsensitive) ||
                           section.contains(m_text, Qt::CaseInsensitive) ||
                           row.remark.contains(m_text, Qt::CaseInsensitive) ||
                           row.formula.contains(m_text, Qt::CaseInsensitive) ||
                           row.symbolic.contains(m_text, Qt::CaseInsensitive);
        m_table->setRowHidden(r, !match);
        if (!match)
            continue;
        ++m_shown;
        if (header >= 0 && !headerShown) {
            m_table->setRowHidden(header, false);
            headerShown = true;
        }
    }
    Q_EMIT filtered(m_shown);
}
