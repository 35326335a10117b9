#include "sheetwindow.h"

#include "sheetexport.h"
#include "sheetstore.h"
#include "sheettablemodel.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString GeometryKey = QStringLiteral("window-geometry");
const QString ExportFolderKey = QStringLiteral("export-folder");
const QString ExportFilterKey = QStringLiteral("export-filter");

SheetWindow::SaveFileName s_saveFileName = [](QWidget *parent, const QString &caption,
                                              const QString &file, const QString &filters,
                                              QString *selectedFilter) {
    return QFileDialog::getSaveFileName(parent, caption, file, filters, selectedFilter);
};

// Hints and messages in grey, from the palette so that they keep the window's font.
void greyText(QLabel *label)
{
    QPalette palette = label->palette();
    // Over the table's base the label draws with Text, elsewhere WindowText.
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    label->setPalette(palette);
}

} // namespace

SheetWindow::SheetWindow(SheetStore *store, const QString &programTitle, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_programTitle(programTitle)
{
    m_store->open();
    m_model = new SheetTableModel(m_store, this);
    setWindowTitle(QStringLiteral("计算书 - ") + programTitle);
    // A helper window: closing the main window still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildTable();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buildButtons());
    addShortcut(QKeySequence::Copy, &SheetWindow::copySelection);
    addShortcut(QKeySequence::Delete, &SheetWindow::deleteSelection);
    addShortcut(QKeySequence::Undo, &SheetWindow::undo);
    restoreSize();
    updateState();
}

SheetWindow::~SheetWindow()
{
    if (isVisible())
        saveSize();
}

void SheetWindow::setSaveFileName(SaveFileName function)
{
    s_saveFileName = std::move(function);
}

QString SheetWindow::xlsxFilter()
{
    return QStringLiteral("Excel 工作簿 (*.xlsx)");
}

QString SheetWindow::csvFilter()
{
    return QStringLiteral("CSV 文件 (*.csv)");
}

void SheetWindow::buildTable()
{
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    m_table->setCornerButtonEnabled(false);
    // A light grid; palettes rather than a style sheet, which would keep the
    // table from following the window's font.
    QPalette grid = m_table->palette();
    grid.setColor(QPalette::Mid, QColor(0xdd, 0xe3, 0xea));
    m_table->setPalette(grid);

    QHeaderView *rows = m_table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionResizeMode(SheetRow::Formula, QHeaderView::Stretch);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sizeColumns();

    m_hint = new QLabel(QStringLiteral("尚无计算记录。每次计算的结果会自动记入计算书。"),
                        m_table->viewport());
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    greyText(m_hint);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_table->viewport()->installEventFilter(this);

    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this]() {
        const QScrollBar *bar = m_table->verticalScrollBar();
        m_atBottom = bar->value() == bar->maximum();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &SheetWindow::followNewRows);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SheetWindow::updateState);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SheetWindow::updateState);
}

// Wide enough for the longest usual entry in the window's font; 计算式 takes the rest.
void SheetWindow::sizeColumns()
{
    const QFontMetrics metrics(font());
    m_table->verticalHeader()->setDefaultSectionSize(metrics.height() + 10);
    QHeaderView *columns = m_table->horizontalHeader();
    const int pad = 2 * metrics.averageCharWidth() + 8;
    auto size = [&](int column, const char *sample) {
        columns->resizeSection(column, metrics.horizontalAdvance(QString::fromUtf8(sample)) + pad);
    };
    size(SheetRow::Number, "000-0");
    size(SheetRow::Project, "管道刷油绝热 绝热层外表面积");
    size(SheetRow::Remark, "部位/备注部位");
    size(SheetRow::Unit, "单位");
    size(SheetRow::Quantity, "0000000.00");
}

void SheetWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        sizeColumns();
}

QLayout *SheetWindow::buildButtons()
{
    m_status = new QLabel(this);
    greyText(m_status);
    auto addButton = [this](const QString &text, const QString &tip, void (SheetWindow::*slot)()) {
        auto *button = new QPushButton(text, this);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_copyButton = addButton(QStringLiteral("复制"),
                             QStringLiteral("复制所选的行，可直接粘贴到电子表格 (Ctrl+C)"),
                             &SheetWindow::copySelection);
    m_exportButton =
        addButton(QStringLiteral("导出…"), QStringLiteral("导出为 Excel 工作簿或 CSV 文件"),
                  &SheetWindow::exportSheet);
    m_deleteButton =
        addButton(QStringLiteral("删除"), QStringLiteral("删除所选的行 (Delete，可按 Ctrl+Z 撤销)"),
                  &SheetWindow::deleteSelection);
    m_clearButton =
        addButton(QStringLiteral("清空"), QStringLiteral("删除全部的行 (可按 Ctrl+Z 撤销)"),
                  &SheetWindow::clearSheet);
    auto *row = new QHBoxLayout;
    row->addWidget(m_status, 1);
    row->addWidget(m_copyButton);
    row->addWidget(m_exportButton);
    row->addWidget(m_deleteButton);
    row->addWidget(m_clearButton);
    return row;
}

void SheetWindow::addShortcut(const QKeySequence &keys, void (SheetWindow::*slot)())
{
    // While a remark is being typed its editor takes these keys first.
    auto *action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
}

void SheetWindow::restoreSize()
{
    const QByteArray geometry = m_store->setting(GeometryKey);
    m_hasSavedGeometry = !geometry.isEmpty() && restoreGeometry(geometry);
    if (!m_hasSavedGeometry)
        resize(QFontMetrics(font()).averageCharWidth() * 130, 480);
}

void SheetWindow::saveSize()
{
    m_store->setSetting(GeometryKey, saveGeometry());
}

void SheetWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_table->scrollToBottom();
}

void SheetWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return; // minimised: still open
    saveSize();
    m_undo.clear();
}

bool SheetWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        placeHint();
    return QWidget::eventFilter(watched, event);
}

void SheetWindow::placeHint()
{
    const QRect area = m_table->viewport()->rect();
    m_hint->setGeometry(area.adjusted(16, 16, -16, -16));
}

void SheetWindow::followNewRows()
{
    if (m_atBottom)
        m_table->scrollToBottom();
    updateState();
}

void SheetWindow::updateState()
{
    const bool empty = m_model->rowCount() == 0;
    const bool selected = m_table->selectionModel()->hasSelection();
    m_hint->setVisible(empty);
    m_copyButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
    m_clearButton->setEnabled(!empty);
}

QVector<int> SheetWindow::selectedRows() const
{
    QVector<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void SheetWindow::say(const QString &text)
{
    m_status->setText(text);
}

void SheetWindow::copySelection()
{
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty()) {
        say(QStringLiteral("请先选择要复制的行。"));
        return;
    }
    QVector<SheetRow> chosen;
    for (int row : rows)
        chosen << m_model->rows().at(row);
    QGuiApplication::clipboard()->setText(SheetExport::tabSeparated(chosen));
    say(QStringLiteral("已复制 %1 行，可直接粘贴到电子表格。").arg(rows.size()));
}

void SheetWindow::exportSheet()
{
    QString folder = QString::fromUtf8(m_store->setting(ExportFolderKey));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString filter = QString::fromUtf8(m_store->setting(ExportFilterKey));
    if (filter != csvFilter())
        filter = xlsxFilter();
    const QString extension =
        filter == csvFilter() ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    const QString suggested = folder + QStringLiteral("/计算书-") + m_programTitle +
                              QLatin1Char('-') +
                              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + extension;
    QString path = s_saveFileName(this, QStringLiteral("导出计算书"), suggested,
                                  xlsxFilter() + QStringLiteral(";;") + csvFilter(), &filter);
    if (path.isEmpty())
        return;
    // A typed extension decides; without one the chosen filter does.
    std::optional<SheetExport::Format> format = SheetExport::formatForPath(path);
    if (!format) {
        format = filter == csvFilter() ? SheetExport::Format::Csv : SheetExport::Format::Xlsx;
        path +=
            format == SheetExport::Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    }
    QString error;
    if (!SheetExport::write(m_model->rows(), path, *format, &error)) {
        QMessageBox::warning(this, QStringLiteral("导出失败"),
                             QStringLiteral("无法导出计算书到：\n%1\n\n%2")
                                 .arg(QDir::toNativeSeparators(path), error));
        say(QStringLiteral("导出失败。"));
        return;
    }
    m_store->setSetting(ExportFolderKey, QFileInfo(path).absolutePath().toUtf8());
    m_store->setSetting(ExportFilterKey,
                        (format == SheetExport::Format::Csv ? csvFilter() : xlsxFilter()).toUtf8());
    say(QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(path)));
}

void SheetWindow::deleteSelection()
{
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    QVector<qint64> ids;
    for (int row : rows)
        ids << m_model->rows().at(row).resultId;
    const qint64 batch = m_store->remove(ids);
    if (batch == 0) {
        say(QStringLiteral("删除失败：%1").arg(m_store->lastError()));
        return;
    }
    m_undo << batch;
    const int next = std::min(rows.first(), m_model->rowCount() - 1);
    if (next >= 0)
        m_table->selectRow(next);
    say(QStringLiteral("已删除 %1 行。按 Ctrl+Z 可撤销。").arg(rows.size()));
}

void SheetWindow::clearSheet()
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("清空计算书"),
                    QStringLiteral("要清空计算书中的全部 %1 行吗？\n"
                                   "在关闭此窗口之前，可按 Ctrl+Z 撤销。")
                        .arg(count),
                    QMessageBox::NoButton, this);
    QPushButton *clear = box.addButton(QStringLiteral("清空"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() != clear)
        return;
    const qint64 batch = m_store->clear();
    if (batch == 0) {
        say(QStringLiteral("清空失败：%1").arg(m_store->lastError()));
        return;
    }
    m_undo << batch;
    say(QStringLiteral("已清空计算书。按 Ctrl+Z 可撤销。"));
}

void SheetWindow::undo()
{
    if (m_undo.isEmpty()) {
        say(QStringLiteral("没有可撤销的删除。"));
        return;
    }
    if (m_store->restore(m_undo.takeLast()))
        say(QStringLiteral("已恢复删除的行。"));
    else
        say(QStringLiteral("无法撤销：%1").arg(m_store->lastError()));
}
