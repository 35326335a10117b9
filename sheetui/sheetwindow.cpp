/*
 * Builds the 计算书 window and keeps its parts in step with one store. The constructor opens the
 * store, then creates every part around one table model and one undo history, lays them out, wires
 * them and enables what the store's state allows. connectSignals sends model, selection, tab,
 * history and store signals to updateState, showSelectionSum, showReadFailure and
 * refreshIfChanged. Each action and each regain of focus first calls refreshIfChanged, so it works
 * on the file as other copies left it. Every part's messages end in say, and the geometry and 小计
 * choice are kept as store settings.
 */
#include "sheetwindow.h"

#include "sheet/store/sheetstore.h"
#include "sheetdetailtable.h"
#include "sheetfilter.h"
#include "sheethistory.h"
#include "sheetitemmenu.h"
#include "sheetlook.h"
#include "sheetoutput.h"
#include "sheetprojectbar.h"
#include "sheetrowactions.h"
#include "sheetsectionbar.h"
#include "sheetserverbar.h"
#include "sheetsignaturefields.h"
#include "sheetsummaryview.h"
#include "sheettablemodel.h"
#include "sheettypedlines.h"
#include "sheetviewkeeper.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Store settings: the geometry is whatever saveGeometry returned, and the subtotals flag is
// written as "1" or "0".
const QString GeometryKey = QStringLiteral("window-geometry");
const QString SubtotalsKey = QStringLiteral("show-subtotals");

} // namespace

SheetWindow::SheetWindow(SheetStore *store, const QString &programTitle, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_programTitle(programTitle)
{
    // The store is opened before any part exists, since createParts reads settings and state from
    // it.
    m_store->open();
    setWindowTitle(QStringLiteral("计算书 - ") + programTitle);
    // A helper window: closing the main window still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    SheetLook::apply(this);
    // The order matters: layOut places the widgets createParts made, restoreSize measures the
    // table's column widths, and updateState needs every part to exist.
    createParts();
    layOut();
    connectSignals();
    restoreSize();
    updateState();
    if (m_store->state() == SheetStore::State::ReadOnlyFolder)
        say(m_store->isServer()
                ? QStringLiteral("你在计算书服务器上的用户只能查看和导出，不能修改；"
                                 "新的计算结果暂存在内存中。")
                : QStringLiteral(
                      "计算书所在的文件夹不能写入：这里只能查看，新的计算结果暂存在内存中。"));
}

SheetWindow::~SheetWindow()
{
    // A hidden window already saved its geometry in hideEvent; only a window still shown when
    // destroyed saves it here.
    if (isVisible())
        saveSize();
    // A remark being typed is committed as its editor goes with the table,
    // after this window has stopped being one: nothing of it is kept here.
    m_model->disconnect(this);
}

void SheetWindow::createParts()
{
    // Created first because nearly every other part takes this model.
    m_model = new SheetTableModel(m_store, this);
    // The first rows are painted before the rest is read (paintEvent).
    m_model->setHeld(true);
    m_detail = new SheetDetailTable(m_model, this);
    m_table = m_detail->view();
    // The keeper is parented to the table by its own constructor, so it goes with the table rather
    // than with this window.
    m_keeper = new SheetViewKeeper(m_table, m_model);
    m_history = new SheetHistory(this);
    // The reason is read from the store each time the history asks, so it gives the error of the
    // last store call at that moment.
    m_history->setReason([store = m_store] { return store->lastError(); });
    m_projects = new SheetProjectBar(m_store, this);
    m_projects->setHistory(m_history);
    m_sections = new SheetSectionBar(m_store, m_history, this);
    m_signatures = new SheetSignatureFields(m_store, this);
    m_server = new SheetServerBar(m_store, this);
    m_summary = new SheetSummaryView(m_model, this);
    m_output = new SheetOutput(m_store, m_model, m_programTitle, this);
    // The summary's 部位 grouping is asked for when output runs, so it follows the summary's current
    // choice.
    m_output->setSummaryBySection([this] { return m_summary->bySection(); });
    m_rows = new SheetRowActions(m_store, m_model, m_table, m_history, this);
    m_menu = new SheetItemMenu(m_store, m_model, m_table, m_rows, m_history, this);
    m_filter = new SheetFilter(m_model, m_table, this);
    m_typedLines = new SheetTypedLines(m_store, m_model, m_history, this);
    m_subtotals = new QCheckBox(QStringLiteral("小计"), this);
    m_subtotals->setObjectName(QStringLiteral("sheetSubtotals"));
    m_subtotals->setToolTip(QStringLiteral("在每个部位的行下列出各项目的小计"));
    // Any stored value other than "1", including no setting at all, leaves 小计 off; the model gets
    // the same value before toggled is connected, so this first setting is not written back.
    m_subtotals->setChecked(m_store->setting(SubtotalsKey) == "1");
    m_model->setSubtotalsShown(m_subtotals->isChecked());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    m_tabs->setDocumentMode(true);
    // The table is the 明细 tab's page itself; detailInView compares the current tab widget with it.
    m_tabs->addTab(m_table, QStringLiteral("明细"));
    m_tabs->addTab(m_summary, QStringLiteral("汇总"));
    // Over both tabs: a reading that stopped short stays in view until the
    // project is read whole.
    m_readNotice = new QLabel(this);
    m_readNotice->setObjectName(QStringLiteral("readFailureNotice"));
    m_readNotice->setWordWrap(true);
    m_readNotice->setStyleSheet(QStringLiteral("QLabel { color: #a40000; }"));
    // Hidden until showReadFailure finds a reason to show.
    m_readNotice->hide();
}

QLayout *SheetWindow::buildButtons()
{
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setMinimumWidth(0);
    SheetLook::greyText(m_status);
    // Beside the messages, not in their place: as a spreadsheet's status bar
    // sums the cells selected.
    m_selectionSum = new QLabel(this);
    m_selectionSum->setObjectName(QStringLiteral("selectionSumLabel"));
    SheetLook::greyText(m_selectionSum);
    // Each button has autoDefault off, so Return in a field never clicks it, and clicked goes
    // straight to a member slot that takes no arguments.
    auto addButton = [this](const QString &text, const char *name, const QString &tip,
                            void (SheetWindow::*slot)()) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    // While 自动记入 is off a calculation is kept only when 记入 asks, so
    // trying figures leaves nothing behind.
    m_autoRecord = new QCheckBox(QStringLiteral("自动记入"), this);
    m_autoRecord->setObjectName(QStringLiteral("sheetAutoRecord"));
    m_autoRecord->setToolTip(
        QStringLiteral("每次计算的结果都记入计算书；关闭后只在按“记入”时记入"));
    // Checked before toggled is connected, so loading the stored choice does not call
    // setAutoRecord and write it again.
    m_autoRecord->setChecked(m_store->autoRecord());
    connect(m_autoRecord, &QCheckBox::toggled, this, &SheetWindow::setAutoRecord);
    m_recordButton =
        addButton(QStringLiteral("记入"), "sheetRecordButton",
                  QStringLiteral("把计算器最近一次的计算结果记入当前部位 (Ctrl+Enter)"),
                  &SheetWindow::recordRequested);
    m_recordButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_addLineButton =
        addButton(QStringLiteral("新增行…"), "sheetAddLineButton",
                  QStringLiteral("在当前部位新增一行，按计算式计算 (Ctrl+N)，可用于扣减"),
                  &SheetWindow::addTypedLine);
    m_copyButton = addButton(QStringLiteral("复制"), "sheetCopyButton",
                             QStringLiteral("复制所选的行，可直接粘贴到电子表格 (Ctrl+C)"),
                             &SheetWindow::copySelection);
    m_exportButton = addButton(QStringLiteral("导出…"), "sheetExportButton",
                               QStringLiteral("将当前工程导出为 Excel 工作簿、CSV 或 PDF 文件"),
                               &SheetWindow::exportSheet);
    m_printButton =
        addButton(QStringLiteral("打印…"), "sheetPrintButton",
                  QStringLiteral("预览并打印当前工程的工程量计算书"), &SheetWindow::printSheet);
    m_deleteButton = addButton(QStringLiteral("删除"), "sheetDeleteButton",
                               QStringLiteral("删除所选的行 (Delete，可按 Ctrl+Z 撤销)"),
                               &SheetWindow::deleteSelection);
    m_clearButton = addButton(QStringLiteral("清空"), "sheetClearButton",
                              QStringLiteral("删除当前工程的全部行 (可按 Ctrl+Z 撤销)"),
                              &SheetWindow::clearSheet);
    auto *row = new QHBoxLayout;
    row->addWidget(m_autoRecord);
    row->addWidget(m_recordButton);
    // The status label takes all spare width and has no minimum, so a long message is cut rather
    // than widening the window.
    row->addWidget(m_status, 1);
    row->addWidget(m_selectionSum);
    for (QPushButton *button : {m_addLineButton, m_copyButton, m_exportButton, m_printButton,
                                m_deleteButton, m_clearButton})
        row->addWidget(button);
    return row;
}

void SheetWindow::layOut()
{
    // The filter sits beside the projects, which leave room: the 部位 row
    // holds the most buttons and what takes new calculations.
    const int character = QFontMetrics(font()).averageCharWidth();
    auto *top = new QHBoxLayout;
    top->addWidget(m_projects, 1);
    top->addWidget(m_server);
    top->addSpacing(character * 3);
    m_filter->field()->setMinimumWidth(character * 30);
    top->addWidget(m_filter->field());
    auto *second = new QHBoxLayout;
    second->addWidget(m_sections, 1);
    second->addSpacing(character * 3);
    second->addWidget(m_subtotals);
    auto *layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addLayout(second);
    layout->addWidget(m_signatures);
    layout->addWidget(m_readNotice);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buildButtons());
    // On a small screen at a large scale the window may be smaller than its
    // parts would like: they are cut at its edge rather than the window
    // reaching past the screen's.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setLayout(layout);
}

void SheetWindow::connectSignals()
{
    // The buttons' state follows new rows, a reset and each selection change.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &SheetWindow::updateState);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SheetWindow::updateState);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SheetWindow::updateState);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SheetWindow::showSelectionSum);
    // The selection sum is worked out again whenever the selected rows, the rows themselves or the
    // filter change.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SheetWindow::showSelectionSum);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &SheetWindow::showSelectionSum);
    connect(m_filter, &SheetFilter::filtered, this, &SheetWindow::showSelectionSum);
    // A reset shows the notice again from the model's reason, so it clears once a read succeeds.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SheetWindow::showReadFailure);
    connect(m_model, &SheetTableModel::readFailed, this, &SheetWindow::showReadFailure);
    // The other tab shows the rows as the file has them now, like the focus.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SheetWindow::refreshIfChanged);
    connect(m_tabs, &QTabWidget::currentChanged, this, &SheetWindow::updateState);
    connect(m_history, &SheetHistory::message, this, &SheetWindow::say);
    // What another copy wrote is read first, as before every action: the
    // undo is then told, and shown, against the file as it is.
    connect(m_history, &SheetHistory::aboutToApply, this, &SheetWindow::refreshIfChanged);
    // After an undo or redo the keeper selects the items it touched, also in rows read later.
    connect(m_history, &SheetHistory::applied, m_keeper, &SheetViewKeeper::selectItems);
    connect(m_detail, &SheetDetailTable::message, this, &SheetWindow::say);
    connect(m_detail, &SheetDetailTable::editingDone, this, &SheetWindow::refreshIfChanged);
    connect(m_sections, &SheetSectionBar::message, this, &SheetWindow::say);
    connect(m_typedLines, &SheetTypedLines::message, this, &SheetWindow::say);
    connect(m_subtotals, &QCheckBox::toggled, this, &SheetWindow::setSubtotalsShown);
    connect(m_menu, &SheetItemMenu::editRequested, this, &SheetWindow::editCurrentItem);
    connect(m_menu, &SheetItemMenu::addLineRequested, this, &SheetWindow::addTypedLine);
    // A remark typed in place becomes one history step through keepRemark.
    connect(m_model, &SheetTableModel::remarkEdited, this, &SheetWindow::keepRemark);
    connect(m_model, &SheetTableModel::remarkRefused, this,
            [this](const QString &reason) { say(QStringLiteral("备注没有保存：%1").arg(reason)); });
    connect(m_rows, &SheetRowActions::aboutToAct, this, &SheetWindow::refreshIfChanged);
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // The remark cell is edited in place; any other opens the item.
        if (index.column() != SheetRow::Remark)
            editCurrentItem();
    });
    connect(m_rows, &SheetRowActions::message, this, &SheetWindow::say);
    // Rows dropped in the table are moved by the row actions, which record the move.
    connect(m_model, &SheetTableModel::dropRequested, m_rows, &SheetRowActions::moveDropped);
    connect(m_projects, &SheetProjectBar::message, this, &SheetWindow::say);
    connect(m_signatures, &SheetSignatureFields::message, this, &SheetWindow::say);
    connect(m_output, &SheetOutput::message, this, &SheetWindow::say);
    // Another estimator's commit on the server is shown at once.
    connect(m_store, &SheetStore::changedOnServer, this, &SheetWindow::refreshIfChanged);
    connect(m_store, &SheetStore::pendingChanged, m_server, &SheetServerBar::refresh);
    connect(m_server, &SheetServerBar::serverRequested, this, &SheetWindow::serverRequested);
    connect(m_server, &SheetServerBar::passwordRequested, this, &SheetWindow::passwordRequested);
}

void SheetWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // m_detail is null until createParts runs, so a font change during construction skips the
    // column sizing.
    if (event->type() == QEvent::FontChange && m_detail)
        m_detail->sizeColumns();
    // Regaining focus is when writes by other running copies are looked for.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshIfChanged();
}

void SheetWindow::restoreSize()
{
    const QByteArray geometry = m_store->setting(GeometryKey);
    // An empty setting, or data restoreGeometry refuses, falls through to the default size.
    m_hasSavedGeometry = !geometry.isEmpty() && restoreGeometry(geometry);
    if (m_hasSavedGeometry)
        return;
    const QFontMetrics metrics(font());
    // The default width is 48 average characters for the 计算式 column plus each other column's
    // current width; the height is 34 text lines, e.g. 544 px for a 16 px font.
    int width = metrics.averageCharWidth() * 48; // the 计算式's share
    for (int column = 0; column < SheetRow::ColumnCount; ++column) {
        if (column != SheetRow::Formula)
            width += m_table->horizontalHeader()->sectionSize(column);
    }
    resize(width, metrics.height() * 34);
}

void SheetWindow::saveSize()
{
    m_store->setSetting(GeometryKey, saveGeometry());
}

void SheetWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show is the system restoring the window; only a show made by the program fits
    // it to the screen and goes to the newest rows.
    if (event->spontaneous())
        return;
    SheetLook::fitIntoScreen(this, screen());
    m_table->scrollToBottom();
}

void SheetWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return; // minimised: still open
    // A real hide (closing) keeps the geometry and empties the undo history, so Ctrl+Z never
    // reaches changes from an earlier opening.
    saveSize();
    m_history->clear();
}

void SheetWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The children are painted in the same pass, whichever tab is in view.
    if (m_model->isHeld())
        QTimer::singleShot(0, m_model, [this]() { m_model->setHeld(false); });
}

// A store that can only be read offers nothing that would change it. The
// rows selected on the 明细 tab are acted on only while it is in view.
void SheetWindow::updateState()
{
    const bool empty = m_model->rowCount() == 0;
    const bool selected = detailInView() && m_table->selectionModel()->hasSelection();
    const bool writable = m_store->state() != SheetStore::State::ReadOnlyFolder;
    m_detail->setHintVisible(empty);
    m_copyButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected && writable);
    m_clearButton->setEnabled(!empty && writable);
    // Projects stay usable on a read-only server user so other projects can still be viewed; only
    // changes to them are refused.
    m_projects->setEnabled(writable || m_store->isServer());
    m_projects->setChangesAllowed(writable);
    m_server->refresh();
    m_sections->setEnabled(writable);
    m_addLineButton->setEnabled(writable);
    // 记入 is only offered while 自动记入 is off, since otherwise every result is already kept.
    m_recordButton->setEnabled(writable && !m_autoRecord->isChecked());
    m_autoRecord->setEnabled(writable);
    m_menu->updateState(selected, writable);
    m_signatures->setEnabled(writable);
}

void SheetWindow::showSelectionSum()
{
    m_selectionSum->setText(m_rows->selectionSum());
}

bool SheetWindow::detailInView() const
{
    return m_tabs->currentWidget() == m_table;
}

void SheetWindow::showReadFailure()
{
    const QString why = m_model->readFailure();
    m_readNotice->setVisible(!why.isEmpty());
    if (why.isEmpty())
        return;
    const QVector<SheetRow> &rows = m_model->rows();
    // The count shown is the item number of the last row read, or 0 with no rows: rows ending at
    // item 57 give 57.
    const int read = rows.isEmpty() ? 0 : rows.constLast().itemNumber;
    m_readNotice->setText(
        m_store->isServer()
            ? QStringLiteral(
                  "读取计算书服务器时出错，只读到前 %1 项，后面的行没有显示，导出、打印、"
                  "复制和清空都不可用：%2。连接恢复后会重新读取。")
                  .arg(read)
                  .arg(why)
            : QStringLiteral("读取计算书时出错，只读到前 %1 项，后面的行没有显示，导出、打印、"
                             "复制和清空都不可用：%2。计算书文件可能已损坏，重新打开程序时会检查并"
                             "修复它。")
                  .arg(read)
                  .arg(why));
}

void SheetWindow::say(const QString &text)
{
    m_status->setText(text);
    // Also the tooltip, because the label may cut a long message at the window's edge.
    m_status->setToolTip(text);
}

void SheetWindow::refreshIfChanged()
{
    // Reading again would close a 备注 being typed and lose it: the rows
    // are read once it is saved or given up.
    if (m_detail->isEditing()) {
        // The detail table runs the read itself once the remark is saved or given up.
        m_detail->refreshWhenEdited();
        return;
    }
    // Nothing is read again unless the store reports a change by someone else, so this is cheap to
    // call before each action.
    if (m_store->changedElsewhere()) {
        m_model->reload();
        m_projects->refresh();
        // Another copy may have made, renamed or moved a 部位.
        m_sections->refresh();
        m_signatures->refresh();
    }
}

void SheetWindow::exportSheet()
{
    // Read first so the export holds what the file holds now.
    refreshIfChanged();
    m_output->exportSheet();
}

void SheetWindow::printSheet()
{
    // Read first for the same reason as exporting: the printout matches the file.
    refreshIfChanged();
    m_output->print();
}

// On the 汇总 tab the selection on the 明细 tab is out of sight: neither
// copied nor deleted from there.
void SheetWindow::copySelection()
{
    if (detailInView())
        m_rows->copySelection();
}

void SheetWindow::deleteSelection()
{
    if (detailInView())
        m_rows->deleteSelection();
}

void SheetWindow::clearSheet()
{
    // Not limited to the 明细 tab: clearing acts on the whole project, not on a selection.
    m_rows->clearSheet();
}

void SheetWindow::undo()
{
    m_history->undo();
}

void SheetWindow::redo()
{
    m_history->redo();
}

void SheetWindow::keepRemark(qint64 itemId, const QString &before, const QString &after)
{
    SheetStore *store = m_store;
    // Undo writes the old remark only if the item still has the new one, and redo the reverse; the
    // item id lets the keeper select it afterwards.
    m_history->record(
        QStringLiteral("修改备注"),
        [store, itemId, before, after] {
            return store->setItemRemark(itemId, before, SheetExpectation::remarkIs(after));
        },
        [store, itemId, before, after] {
            return store->setItemRemark(itemId, after, SheetExpectation::remarkIs(before));
        },
        {itemId});
}

void SheetWindow::keepReplacement(qint64 itemId, int itemNumber, const Calculation &before,
                                  const Calculation &after)
{
    SheetStore *store = m_store;
    // The step's name carries the item number as it was when changed; each side only replaces a
    // calculation still equal to the other side's.
    m_history->record(
        QStringLiteral("修改第 %1 项").arg(itemNumber),
        [store, itemId, before, after] {
            return store->replaceItem(itemId, before, SheetExpectation::calculationIs(after));
        },
        [store, itemId, before, after] {
            return store->replaceItem(itemId, after, SheetExpectation::calculationIs(before));
        },
        {itemId});
}

void SheetWindow::editCurrentItem()
{
    const QModelIndex current = m_table->currentIndex();
    // A row past the model's end gives nothing to open.
    if (!current.isValid() || current.row() >= m_model->rows().size())
        return;
    // 部位 and 小计 lines have item id 0 and open nothing.
    const qint64 itemId = m_model->rows().at(current.row()).itemId;
    // A typed line is changed here; a calculation in its calculator's page.
    if (itemId != 0 && !m_typedLines->edit(itemId))
        Q_EMIT editRequested(itemId);
}

void SheetWindow::addTypedLine()
{
    // Read first so the new line goes into the 部位 as the file has it now.
    refreshIfChanged();
    m_typedLines->addLine();
}

void SheetWindow::setAutoRecord(bool on)
{
    // The setting is written first; only once it is kept are the buttons updated and the new
    // behaviour announced.
    if (!m_store->setAutoRecord(on)) {
        say(QStringLiteral("无法保存“自动记入”的设置：%1").arg(m_store->lastError()));
        return;
    }
    updateState();
    say(on ? QStringLiteral("每次计算的结果都将记入计算书。")
           : QStringLiteral("计算结果不再自动记入：需要时按“记入” (Ctrl+Enter)。"));
}

void SheetWindow::setSubtotalsShown(bool on)
{
    // The model shows or hides 小计 lines at once even if keeping the choice fails; only the next
    // opening loses it.
    m_model->setSubtotalsShown(on);
    if (!m_store->setSetting(SubtotalsKey, on ? QByteArray("1") : QByteArray("0")))
        say(QStringLiteral("无法保存“小计”的设置：%1").arg(m_store->lastError()));
}
