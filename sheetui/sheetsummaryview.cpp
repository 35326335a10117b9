#include "sheetsummaryview.h"

#include "sheet/model/sheetsummary.h"
#include "sheetsummarymodel.h"
#include "sheettablemodel.h"

#include <QComboBox>
#include <QHBoxLayout>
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
    m_grouping = new QComboBox(this);
    m_grouping->setObjectName(QStringLiteral("summaryGrouping"));
    m_grouping->setAccessibleName(QStringLiteral("汇总方式"));
    m_grouping->addItems({QStringLiteral("按项目汇总"), QStringLiteral("按部位和项目汇总")});
    connect(m_grouping, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { setBySection(index == 1); });
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_note, 1);
    foot->addWidget(m_grouping);
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addLayout(foot);
    setLayout(layout);
    // Remarks do not count; rows coming and going do. Once more when every row
    // is read, for an item kept while the project was being read.
    connect(m_detail, &QAbstractItemModel::modelReset, this, &SheetSummaryView::startAgain);
    connect(m_detail, &QAbstractItemModel::rowsInserted, this, &SheetSummaryView::rowsArrived);
    connect(m_detail, &SheetTableModel::loaded, this, &SheetSummaryView::markOutOfDate);
    // Rows read again from a changed item on: the sums start again.
    connect(m_detail, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int) {
                if (first < m_added)
                    startAgain();
            });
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
    m_table->setColumnHidden(SheetSummaryModel::Section, true);
}

void SheetSummaryView::setBySection(bool bySection)
{
    // Asked from outside: the box's signal comes back here.
    if (m_grouping->currentIndex() != int(bySection)) {
        m_grouping->setCurrentIndex(int(bySection));
        return;
    }
    if (bySection == m_adder.bySection())
        return;
    m_table->setColumnHidden(SheetSummaryModel::Section, !bySection);
    startAgain();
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

void SheetSummaryView::startAgain()
{
    m_adder = SheetTotalsAdder(m_grouping->currentIndex() == 1);
    m_added = 0;
    markOutOfDate();
}

// While a project is being read its totals would be those of part of it.
void SheetSummaryView::rowsArrived()
{
    if (!m_detail->isLoading())
        markOutOfDate();
}

// The rows come in order and only ever at the end until the next reading,
// so the ones not added up yet are added to the sums made so far.
void SheetSummaryView::refresh()
{
    m_outOfDate = false;
    if (m_detail->isLoading()) {
        m_model->setTotals({});
        m_note->setText(QStringLiteral("正在读取计算书…"));
        return;
    }
    const QVector<SheetRow> &rows = m_detail->rows();
    for (; m_added < rows.size(); ++m_added) {
        if (!rows.at(m_added).isHeader())
            m_adder.add(rows.at(m_added));
    }
    QVector<SheetTotal> totals = m_adder.totals();
    for (SheetTotal &total : totals)
        total.section = m_detail->sectionName(total.sectionId);
    m_model->setTotals(totals);
    if (!m_detail->readFailure().isEmpty()) {
        m_note->setText(QStringLiteral("读取计算书时出错，只读到前 %1 项，以下合计并不完整：%2")
                            .arg(rows.isEmpty() ? 0 : rows.constLast().itemNumber)
                            .arg(m_detail->readFailure()));
        return;
    }
    m_note->setText(m_model->rowCount() == 0
                        ? QStringLiteral("此工程尚无计算记录。")
                        : QStringLiteral("%1汇总，合计未经四舍五入的数值，显示两位小数。")
                              .arg(bySection() ? QStringLiteral("按部位、项目、特征和单位")
                                               : QStringLiteral("按项目、特征和单位")));
}
