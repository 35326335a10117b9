#include "sheetdetailtable.h"

#include "remarkdelegate.h"
#include "sheetlook.h"
#include "sheettablemodel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTableView>

SheetDetailTable::SheetDetailTable(SheetTableModel *model, QWidget *window)
    : QObject(window), m_model(model)
{
    buildView(window);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            &SheetDetailTable::sizeQuantityColumn);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SheetDetailTable::sizeQuantityColumn);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { spanSectionLines(first, last); });
    connect(m_model, &QAbstractItemModel::modelReset, m_table, &QTableView::clearSpans);
    // The first rows were read with the model, before the table listened.
    spanSectionLines(0, m_model->rowCount() - 1);
}

bool SheetDetailTable::isEditing() const
{
    return m_remarks->isEditing();
}

void SheetDetailTable::setHintVisible(bool visible)
{
    m_hint->setVisible(visible);
}

void SheetDetailTable::buildView(QWidget *window)
{
    m_table = new QTableView(window);
    m_table->setObjectName(QStringLiteral("detailTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    m_table->setCornerButtonEnabled(false);
    // Items are dragged to another place or 部位 (the model says what moves).
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setDragDropOverwriteMode(false);
    m_table->setDefaultDropAction(Qt::MoveAction);
    auto *remarks = new RemarkDelegate(m_table);
    m_table->setItemDelegateForColumn(SheetRow::Remark, remarks);
    connect(remarks, &RemarkDelegate::message, this, &SheetDetailTable::message);
    m_remarks = remarks;
    connect(remarks, &RemarkDelegate::editorsClosed, this, [this] {
        if (!m_refreshWanted)
            return;
        m_refreshWanted = false;
        Q_EMIT editingDone();
    });

    QHeaderView *rows = m_table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // 计算式 takes what is left and gives way first; 工程量 is never cut.
    columns->setSectionResizeMode(SheetRow::Formula, QHeaderView::Stretch);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sizeColumns();

    m_hint = new QLabel(QStringLiteral("尚无计算记录。每次计算的结果会自动记入计算书。"),
                        m_table->viewport());
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    SheetLook::greyText(m_hint);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_table->viewport()->installEventFilter(this);
}

// Wide enough for the longest usual entry in the window's font; 计算式 takes the rest.
void SheetDetailTable::sizeColumns()
{
    const QFontMetrics metrics(m_table->font());
    m_table->verticalHeader()->setDefaultSectionSize(metrics.height() + 10);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setMinimumSectionSize(metrics.averageCharWidth() * 4);
    const int pad = 2 * metrics.averageCharWidth() + 12;
    auto size = [&](int column, const char *sample) {
        columns->resizeSection(column, metrics.horizontalAdvance(QString::fromUtf8(sample)) + pad);
    };
    size(SheetRow::Number, "000-0");
    size(SheetRow::Project, "管道刷油绝热 保温层表面积 D219 δ50");
    size(SheetRow::Remark, "部位/备注部位");
    size(SheetRow::Unit, "单位");
    sizeQuantityColumn();
    // 计算式 has room for a usual formula from this width on; beyond it
    // 部位/备注 shares what the table gains.
    m_roomyWidth =
        metrics.horizontalAdvance(QStringLiteral("3.1415926×(0.219+2.1×0.05+0.0082)×100"));
    for (int column = 0; column < SheetRow::ColumnCount; ++column) {
        if (column != SheetRow::Formula)
            m_roomyWidth += columns->sectionSize(column);
    }
    m_remarkShare = 0;
    shareWidth(m_table->viewport()->width());
}

// 工程量 as wide as its widest figure (or its caption), so no figure is cut;
// it grows as rows come in and starts again with another project.
void SheetDetailTable::sizeQuantityColumn()
{
    const QFontMetrics metrics(m_table->font());
    const int pad = 2 * metrics.averageCharWidth() + 12;
    const QString caption = SheetRow::columnTitles().value(SheetRow::Quantity);
    const int width = qMax(metrics.horizontalAdvance(m_model->widestQuantity()),
                           metrics.horizontalAdvance(caption)) +
                      pad;
    QHeaderView *columns = m_table->horizontalHeader();
    if (m_model->rowCount() == 0 || columns->sectionSize(SheetRow::Quantity) < width)
        columns->resizeSection(SheetRow::Quantity, width);
}

// Of the width the table has beyond a usual formula's room, 部位/备注 takes a
// third and 计算式 the rest; the same width gives the same share back,
// whatever the user made of the column meanwhile.
void SheetDetailTable::shareWidth(int width)
{
    const int share = qMax(0, (width - m_roomyWidth) / 3);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->resizeSection(SheetRow::Remark,
                           columns->sectionSize(SheetRow::Remark) - m_remarkShare + share);
    m_remarkShare = share;
}

bool SheetDetailTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) {
        placeHint();
        shareWidth(static_cast<const QResizeEvent *>(event)->size().width());
    }
    return QObject::eventFilter(watched, event);
}

void SheetDetailTable::placeHint()
{
    const QRect area = m_table->viewport()->rect();
    m_hint->setGeometry(area.adjusted(16, 16, -16, -16));
}

// A 部位's line is one cell across the table.
void SheetDetailTable::spanSectionLines(int first, int last)
{
    for (int r = first; r <= last; ++r) {
        if (m_model->isSectionLine(r))
            m_table->setSpan(r, 0, 1, SheetRow::ColumnCount);
    }
}
