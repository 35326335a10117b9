#include "sheetsummaryview.h"

#include "sheetstore.h"
#include "sheetsummary.h"
#include "sheetsummarymodel.h"
#include "sheettablemodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

SheetSummaryView::SheetSummaryView(SheetTableModel *detail, QWidget *parent)
    : QWidget(parent), m_detail(detail), m_model(new SheetSummaryModel(this))
{
    buildTable();
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("summaryNote"));
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_note);
    setLayout(layout);
    // Remarks do not count; rows coming and going do. Once more when every row
    // is read, for an item kept while the project was being read.
    connect(m_detail, &QAbstractItemModel::modelReset, this, &SheetSummaryView::markOutOfDate);
    connect(m_detail, &QAbstractItemModel::rowsInserted, this, &SheetSummaryView::rowsArrived);
    connect(m_detail, &SheetTableModel::loaded, this, &SheetSummaryView::markOutOfDate);
}

void SheetSummaryView::buildTable()
{
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("summaryTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(SheetSummaryModel::Project, QHeaderView::Stretch);
}

void SheetSummaryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_outOfDate)
        refresh();
}

void SheetSummaryView::markOutOfDate()
{
    m_outOfDate = true;
    if (isVisible())
        refresh();
}

// The slices of a project being read are already in the store's totals.
void SheetSummaryView::rowsArrived()
{
    if (!m_detail->isLoading())
        markOutOfDate();
}

// The store adds up the whole project in one grouped read, so the totals
// never wait for the 明细 tab and are never those of part of a project.
void SheetSummaryView::refresh()
{
    m_outOfDate = false;
    m_model->setTotals(m_detail->store()->totals(m_detail->project()));
    m_note->setText(
        m_model->rowCount() == 0
            ? QStringLiteral("此工程尚无计算记录。")
            : QStringLiteral("按项目和单位汇总，合计未经四舍五入的数值，显示两位小数。"));
}
