/*
 * Drives a SheetWindow over a SheetStore that is opened on the test database before each test,
 * checking the table it shows, remark and signature editing, deletion with undo, clearing,
 * copying, selection sums, column widths, export and saved geometry. fill appends the two fixture
 * calculations and shows a window over them, and most tests start from the seven rows this gives.
 * Several tests open a second SheetStore on the same database to confirm that a change reached the
 * file rather than only the model. Hooks such as setAskName, setSaveFileName, answerNextBox and
 * ModalCloser stand in for dialogs, so no test waits on a person.
 */
#include "modalcloser.h"
#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetrowbuilder.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetoutput.h"
#include "sheetprojectbar.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"
#include "sheetwindowhelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// "item-result" pairs as the 计算书 writes its numbers.
QStringList numbered(const QStringList &pairs)
{
    // Turns "item-result" strings into the text SheetRow::number() gives for them, so expected
    // numbers follow whatever format SheetRow uses. For example, "2-3" sets itemNumber 2 and
    // resultNumber 3. A part that is missing or not numeric parses as 0.
    QStringList numbers;
    for (const QString &pair : pairs) {
        SheetRow row;
        row.itemNumber = pair.section(QLatin1Char('-'), 0, 0).toInt();
        row.resultNumber = pair.section(QLatin1Char('-'), 1, 1).toInt();
        numbers << row.number();
    }
    return numbers;
}

} // namespace

// Each test gets a fresh database from StoreTestCase, and a store on it from init. Only tests that
// call fill use m_window; the others build their own local windows.
class TestSheetWindow : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void title_data();
    void title();
    void showsOneRowPerResult();
    void emptySheetShowsAHint();
    void followsNewCalculations();
    void remarkIsStoredAtOnce();
    void keysInTheRemarkEditorStayThere();
    void remarkKeepsOnlyWhatAFileCanHold_data();
    void remarkKeepsOnlyWhatAFileCanHold();
    void signatureKeepsOnlyWhatAFileCanHold_data();
    void signatureKeepsOnlyWhatAFileCanHold();
    void projectNameWithAControlCharacterIsRefused_data();
    void projectNameWithAControlCharacterIsRefused();
    void deleteAndUndo_data();
    void deleteAndUndo();
    void undoEndsWithTheWindow();
    void clearAsksFirst_data();
    void clearAsksFirst();
    void copiesSelectedRowsForASpreadsheet_data();
    void copiesSelectedRowsForASpreadsheet();
    void selectionIsCountedAndSummed_data();
    void selectionIsCountedAndSummed();
    void remarkColumnTakesItsShare();
    void exportsThroughTheDialog_data();
    void exportsThroughTheDialog();
    void failedExportIsExplained();
    void remembersItsGeometry();

private:
    void fill();

    // Recreated for every test in init and destroyed in cleanup.
    QScopedPointer<SheetStore> m_store;
    // The window keeps the raw pointer m_store.data(), so it must be destroyed before m_store.
    QScopedPointer<SheetWindow> m_window;
};

void TestSheetWindow::init()
{
    StoreTestCase::init();
    m_store.reset(new SheetStore(databasePath()));
    m_store->open();
}

void TestSheetWindow::cleanup()
{
    // The window is reset first because it points at the store; resetting the store first would
    // leave the window with a dangling pointer while it is destroyed.
    m_window.reset();
    m_store.reset();
    StoreTestCase::cleanup();
}

void TestSheetWindow::fill()
{
    // Appends the pipe calculation first, giving three rows, then the pile calculation, giving
    // four. This order sets the row indices that later tests select by number.
    QVERIFY(m_store->append(pipeCalculation()));
    QVERIFY(m_store->append(pileCalculation()));
    // The program title becomes part of the window title and of the suggested export file name.
    m_window.reset(new SheetWindow(m_store.data(), QStringLiteral("桩基础")));
    m_window->show();
    // Waits until the window is mapped, so key clicks, focus and resizes reach a visible window.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
}

void TestSheetWindow::title_data()
{
    // The window title is the program title after a fixed "计算书 - " prefix.
    QTest::addColumn<QString>("programTitle");
    QTest::addColumn<QString>("windowTitle");
    QTest::newRow("Pilecalc") << "桩基础"
                              << "计算书 - 桩基础";
    QTest::newRow("Insulcoat") << "Insulcoat"
                               << "计算书 - Insulcoat";
}

void TestSheetWindow::title()
{
    QFETCH(QString, programTitle);
    QFETCH(QString, windowTitle);
    SheetWindow window(m_store.data(), programTitle);
    QCOMPARE(window.windowTitle(), windowTitle);
    // The window must be a framed top-level window that can be resized (minimum size differs from
    // maximum size). It must also leave WA_QuitOnClose off, so closing it does not end the
    // application.
    QVERIFY(window.isWindow());
    QVERIFY(!(window.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(window.minimumSize() != window.maximumSize());
}

void TestSheetWindow::showsOneRowPerResult()
{
    fill();
    const QAbstractItemModel *model = m_window->table()->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"序号", "项目", "部位/备注", "计算式", "单位", "工程量"}));
    // The expected numbers come from the store's own rows, so this check ties the model to the
    // store without fixing the number format here.
    QStringList numbers;
    for (const SheetRow &row : m_store->rows())
        numbers << row.number();
    QCOMPARE(column(model, 0), numbers);
    // Seven rows: three results from the pipe calculation and four from the pile calculation.
    QCOMPARE(numbers.size(), 7);
    QCOMPARE(column(model, 1),
             (QStringList{"管道刷油绝热 管道外表面积", "管道刷油绝热 绝热层外表面积",
                          "管道刷油绝热 绝热层体积", "矩形桩 桩长度", "矩形桩 桩体积",
                          "矩形桩 截面面积", "矩形桩 土方体积"}));
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("3.1415926×0.219×100"));
    QCOMPARE(column(model, 4), (QStringList{"m²", "m²", "m³", "m", "m³", "m²", "m³"}));
    QCOMPARE(column(model, 5),
             (QStringList{"68.80", "104.30", "4.39", "21.00", "6.30", "0.60", "6.30"}));
    // The mask strips the vertical alignment bits, so only the horizontal right alignment is
    // compared.
    QCOMPARE(model->index(0, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));
    // The tooltip has three lines: the symbolic formula, the formula with numbers put in, and the
    // rounded result with its unit.
    QCOMPARE(model->index(0, 3).data(Qt::ToolTipRole).toString(),
             QStringLiteral("S = π×D×L\n= 3.1415926×0.219×100\n= 68.80 m²"));
    // Row 4 is the pile volume row; its tooltip lists the inputs of the calculation it came from.
    QVERIFY(model->index(4, 1)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("N=2  A=0.5  B=0.6  H=10  H1=0.5")));
    // Only the remark can be typed into.
    QVERIFY(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    // The formula is derived from the inputs, so it stays read-only while the remark column is
    // editable.
    QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsEditable));
    // The 计算式 takes the width left over.
    QCOMPARE(m_window->table()->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
}

void TestSheetWindow::emptySheetShowsAHint()
{
    SheetWindow window(m_store.data(), QStringLiteral("桩基础"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The hint is found by its leading text among QLabels on the table viewport, not by object
    // name.
    QLabel *hint = nullptr;
    for (QLabel *label : window.table()->viewport()->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("尚无计算记录")))
            hint = label;
    }
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QVERIFY(window.table()->horizontalHeader()->isVisible());
    QVERIFY(!button(&window, QStringLiteral("sheetClearButton"))->isEnabled());
    // The append goes to the store and not to the window. The hint hides and the clear button
    // becomes enabled anyway, which shows the window follows changes made to its store.
    m_store->append(pipeCalculation());
    QVERIFY(!hint->isVisible());
    QVERIFY(button(&window, QStringLiteral("sheetClearButton"))->isEnabled());
}

void TestSheetWindow::followsNewCalculations()
{
    fill();
    const QAbstractItemModel *model = m_window->table()->model();
    // A third pipe calculation with length 120 adds three rows (7 + 3 = 10). Its first row, index
    // 7, is numbered as item 3, result 1.
    QVERIFY(m_store->append(pipeCalculation(QStringLiteral("120"))));
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->index(7, 0).data().toString(), numbered({"3-1"}).value(0));
    QCOMPARE(model->index(9, 3).data().toString(),
             QStringLiteral("3.1415926×(0.219+1.033×0.05)×1.033×0.05×120"));
    // Pressing 计算 again on the same inputs adds nothing.
    QVERIFY(!m_store->append(pipeCalculation(QStringLiteral("120"))));
    QCOMPARE(model->rowCount(), 10);
}

void TestSheetWindow::remarkIsStoredAtOnce()
{
    fill();
    QTableView *table = m_window->table();
    // Row 4 is the second result of the pile item, which takes rows 3 to 6.
    const QModelIndex cell = table->model()->index(4, 2);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // insert() puts in text without key events, the way input method text arrives; the key clicks
    // that follow add ordinary typed text.
    editor->insert(QStringLiteral("承台 ")); // what an input method hands over
    QTest::keyClicks(editor, QStringLiteral("A-3"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits from the event loop.
    QTRY_COMPARE(cell.data().toString(), QStringLiteral("承台 A-3"));

    // A second store on the same database shows the remark was written to disk, not only held in
    // the model.
    SheetStore reopened(databasePath());
    reopened.open();
    // The item's 备注: each of its rows shows it.
    QCOMPARE(reopened.items().at(1).results.at(1).remark, QStringLiteral("承台 A-3"));
    QCOMPARE(reopened.items().at(1).results.at(0).remark, QStringLiteral("承台 A-3"));
    QCOMPARE(reopened.items().at(0).results.at(0).remark, QString());
    // Row 3 belongs to the same item, so it picks up the remark once the model refreshes.
    QTRY_COMPARE(table->model()->index(3, 2).data().toString(), QStringLiteral("承台 A-3"));
}

void TestSheetWindow::keysInTheRemarkEditorStayThere()
{
    fill();
    QTableView *table = m_window->table();
    const QModelIndex cell = table->model()->index(0, 2);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // Traced: "abc", then Home and Delete gives "bc". Ctrl+Z undoes that in the line edit, back to
    // "abc", and Delete gives "bc" again. Had the table taken Delete or Ctrl+Z, the rows would
    // have changed and undo would not have reached the editor.
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(editor->text(), QStringLiteral("bc"));
    // Still seven rows, so neither Delete nor Ctrl+Z reached the table's delete or undo.
    QCOMPARE(table->model()->rowCount(), 7);
}

void TestSheetWindow::remarkKeepsOnlyWhatAFileCanHold_data()
{
    QTest::addColumn<QString>("before");
    // "said" is text the status label must contain after the paste.
    QTest::addColumn<QString>("pasted"); // "model": set through the model instead
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("said");
    // A character outside the Basic Multilingual Plane, so it takes two UTF-16 units.
    const QString pair = QString::fromUtf8("𠀀");
    // The vertical tab is dropped, the text is added after the existing "东侧", and the status names
    // 控制字符.
    QTest::newRow("vertical tab from a word processor") << "东侧"
                                                        << "一\v层"
                                                        << "东侧一层"
                                                        << "控制字符";
    // Escape and DEL are removed, but CR LF stays, so a remark can keep line breaks.
    QTest::newRow("control characters, line breaks kept") << ""
                                                          << "\x1b一层\r\n二层\x7f"
                                                          << "一层\r\n二层"
                                                          << "控制字符";
    // 32766 units plus the pair would put the pair's halves at units 32767 and 32768, with the
    // limit between them. The whole pair is dropped rather than split, the trailing "z" goes with
    // it, and the status reports 已截去.
    QTest::newRow("a pair across the limit") << "" << QString(32766, QLatin1Char('x')) + pair + "z"
                                             << QString(32766, QLatin1Char('x')) << "已截去";
    // The same cut applies when setData is called directly, where no status text is checked.
    QTest::newRow("a pair across the limit, set through the model")
        << "model" << QString(32766, QLatin1Char('x')) + pair << QString(32766, QLatin1Char('x'))
        << "";
}

void TestSheetWindow::remarkKeepsOnlyWhatAFileCanHold()
{
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, said);
    fill();
    QTableView *table = m_window->table();
    const QModelIndex cell = table->model()->index(1, SheetRow::Remark);
    // The "model" marker in the before column sends the text through setData instead of pasting
    // into an editor.
    if (before == QLatin1String("model")) {
        QVERIFY(table->model()->setData(cell, pasted));
    } else {
        QLineEdit *editor = editRemark(table, 1, before);
        QVERIFY(editor);
        QApplication::clipboard()->setText(pasted);
        // Pasting with Ctrl+V goes through the editor's handling of inserted text, which is where
        // the filtering and the status message happen.
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), kept);
        const QString status = m_window->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
        QVERIFY2(status.contains(said), qPrintable(status));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // QTRY because the delegate commits from the event loop after Return.
    QTRY_COMPARE(cell.data().toString(), kept);
    SheetStore reopened(databasePath());
    reopened.open();
    // rows().at(1) matches the model row 1 that was edited.
    QCOMPARE(reopened.rows().at(1).remark, kept);
}

void TestSheetWindow::signatureKeepsOnlyWhatAFileCanHold_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("told");
    QTest::newRow("vertical tab in 编制人") << "preparerEdit"
                                            << "张\v三"
                                            << "张三" << true;
    QTest::newRow("line feed and escape in 审核人") << "checkerEdit"
                                                    << "李四\n\x1b"
                                                    << "李四" << true;
    QTest::newRow("carriage return in 编制单位") << "organisationEdit"
                                                 << "某某造价\r咨询公司"
                                                 << "某某造价咨询公司" << true;
    // 39 units plus a two-unit pair would be 41, so the pair crosses a 40-unit name length and is
    // dropped whole. Truncation alone does not mention 控制字符, so told is false.
    QTest::newRow("a pair across a name's length")
        << "checkerEdit" << QString(39, QLatin1Char('a')) + QString::fromUtf8("𠀀")
        << QString(39, QLatin1Char('a')) << false;
}

void TestSheetWindow::signatureKeepsOnlyWhatAFileCanHold()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(bool, told);
    fill();
    auto *edit = m_window->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // Focus is set before the paste so Ctrl+V reaches this line edit.
    edit->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), kept);
    const QString status = m_window->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    QVERIFY2(status.contains(QStringLiteral("控制字符")) == told, qPrintable(status));
    // Return commits the field to the store for the current project; the reopened store then reads
    // it back.
    QTest::keyClick(edit, Qt::Key_Return);
    SheetStore reopened(databasePath());
    reopened.open();
    const SheetSignature signature = reopened.signature(reopened.currentProject());
    // Picks the signature field that matches the object name of the line edit under test.
    QCOMPARE(field == QLatin1String("preparerEdit")  ? signature.preparer
             : field == QLatin1String("checkerEdit") ? signature.checker
                                                     : signature.organisation,
             kept);
}

void TestSheetWindow::projectNameWithAControlCharacterIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("新建") << "newProjectButton";
    QTest::newRow("重命名") << "renameProjectButton";
}

void TestSheetWindow::projectNameWithAControlCharacterIsRefused()
{
    QFETCH(QString, button);
    fill();
    // Replaces the name prompt, so both New and Rename receive a name containing a vertical tab.
    SheetProjectBar::setAskName([](QWidget *, const QString &, const QString &, const QString &) {
        return QStringLiteral("幸福\v小区");
    });
    // A refusal in a message box would wait here for a click: say it closes.
    ModalCloser closer;
    m_window->findChild<QPushButton *>(button)->click();
    // The hook is cleared so later tests get the normal prompt.
    SheetProjectBar::setAskName(nullptr);
    const QString status = m_window->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    QVERIFY2(status.contains(QStringLiteral("控制字符")), qPrintable(status));
    // Still only the starting project, with its default name, so neither creating nor renaming
    // took effect.
    QCOMPARE(m_store->projects().size(), 1);
    QCOMPARE(m_store->currentProjectName(), QStringLiteral("未命名工程"));
}

void TestSheetWindow::deleteAndUndo_data()
{
    // Rows selected on the 明细 tab, Delete pressed with the 汇总 tab in view
    // or not.
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("numbersAfter");
    QTest::addColumn<QStringList>("projectsAfter");
    QTest::addColumn<bool>("onSummary");
    const QStringList allProjects{"管道刷油绝热 管道外表面积",
                                  "管道刷油绝热 绝热层外表面积",
                                  "管道刷油绝热 绝热层体积",
                                  "矩形桩 桩长度",
                                  "矩形桩 桩体积",
                                  "矩形桩 截面面积",
                                  "矩形桩 土方体积"};
    // The rows are selected on the 明细 table, but Delete pressed on the 汇总 table removes nothing,
    // and the delete button is disabled there.
    QTest::newRow("on the 汇总 tab, the hidden selection stays")
        << QList<int>{1} << QStringList{"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "2-4"}
        << allProjects << true;
    // Deleting row 1 (result 1-2) renumbers the rest of item 1 as 1-1 and 1-2.
    QTest::newRow("one result") << QList<int>{1}
                                << QStringList{"1-1", "1-2", "2-1", "2-2", "2-3", "2-4"}
                                << QStringList{"管道刷油绝热 管道外表面积",
                                               "管道刷油绝热 绝热层体积",
                                               "矩形桩 桩长度",
                                               "矩形桩 桩体积",
                                               "矩形桩 截面面积",
                                               "矩形桩 土方体积"}
                                << false;
    // Selecting all three pipe rows removes the item, and the pile item moves up to become item 1.
    QTest::newRow("a whole item") << QList<int>{0, 1, 2} << QStringList{"1-1", "1-2", "1-3", "1-4"}
                                  << QStringList{"矩形桩 桩长度", "矩形桩 桩体积",
                                                 "矩形桩 截面面积", "矩形桩 土方体积"}
                                  << false;
    // Rows 2 and 3 are the last pipe result and the first pile result, so each item loses one row
    // and the pile results renumber as 2-1 to 2-3.
    QTest::newRow("across items") << QList<int>{2, 3}
                                  << QStringList{"1-1", "1-2", "2-1", "2-2", "2-3"}
                                  << QStringList{"管道刷油绝热 管道外表面积",
                                                 "管道刷油绝热 绝热层外表面积", "矩形桩 桩体积",
                                                 "矩形桩 截面面积", "矩形桩 土方体积"}
                                  << false;
}

void TestSheetWindow::deleteAndUndo()
{
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, numbersAfter);
    QFETCH(QStringList, projectsAfter);
    QFETCH(bool, onSummary);
    // The expected strings are written as item-result pairs and converted here into the number
    // format the model shows.
    numbersAfter = numbered(numbersAfter);
    fill();
    QTableView *table = m_window->table();
    const QStringList numbersBefore = column(table->model(), 0);
    const QStringList projectsBefore = column(table->model(), 1);
    table->setFocus();
    selectRows(table, selected);
    if (onSummary) {
        // Tab index 1 holds the summary table.
        m_window->tabs()->setCurrentIndex(1);
        QTableView *summary = m_window->findChild<QTableView *>(QStringLiteral("summaryTable"));
        summary->setFocus();
        QTest::keyClick(summary, Qt::Key_Delete);
        QVERIFY(!button(m_window.data(), QStringLiteral("sheetDeleteButton"))->isEnabled());
    } else {
        QTest::keyClick(table, Qt::Key_Delete);
    }
    QCOMPARE(column(table->model(), 0), numbersAfter);
    QCOMPARE(column(table->model(), 1), projectsAfter);
    {
        SheetStore reopened(databasePath());
        reopened.open();
        // The row count is rebuilt from the stored items, so the deletion must have reached the
        // database. The block closes the second store before undo runs.
        QCOMPARE(SheetRowBuilder::rowsOf(reopened.items()).size(), numbersAfter.size());
    }
    // One Ctrl+Z brings back every row removed by one Delete, in its original order and numbering.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(column(table->model(), 0), numbersBefore);
    QCOMPARE(column(table->model(), 1), projectsBefore);
    // Nothing further to undo.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(column(table->model(), 0), numbersBefore);
}

void TestSheetWindow::undoEndsWithTheWindow()
{
    fill();
    selectRows(m_window->table(), {0});
    button(m_window.data(), QStringLiteral("sheetDeleteButton"))->click();
    QCOMPARE(m_window->table()->model()->rowCount(), 6);
    // Closing the window ends its undo history, so after showing it again Ctrl+Z leaves six rows.
    m_window->close();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    QTest::keyClick(m_window->table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->table()->model()->rowCount(), 6);
}

void TestSheetWindow::clearAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("clear") << "清空" << 0;
    QTest::newRow("cancel") << "取消" << 7;
}

void TestSheetWindow::clearAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(int, rowsAfter);
    fill();
    QString question;
    // Clicks the button with this text on the next message box and records the box's question.
    answerNextBox(answer, &question);
    button(m_window.data(), QStringLiteral("sheetClearButton"))->click();
    // The question gives the row count, here 7.
    QVERIFY(question.contains(QStringLiteral("清空计算书中的全部 7 行")));
    QCOMPARE(m_window->table()->model()->rowCount(), rowsAfter);
    // A window manager gives the window back its focus when the box closes.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    // After a clear, undo brings all seven rows back. After a cancel, nothing was removed, so the
    // count is seven either way.
    QTest::keyClick(m_window->table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->table()->model()->rowCount(), 7);
}

void TestSheetWindow::copiesSelectedRowsForASpreadsheet_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("copied");
    QTest::addColumn<QString>("formula");
    QTest::newRow("one row") << QList<int>{4} << QList<int>{4} << "2*0.5*0.6*(10+0.5)";
    // In table order, whatever order they were picked in.
    QTest::newRow("two rows picked backwards")
        << QList<int>{3, 0} << QList<int>{0, 3} << "3.1415926*0.219*100";
}

// Plain text and an HTML table, as the exports make them.
void TestSheetWindow::copiesSelectedRowsForASpreadsheet()
{
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, copied);
    QFETCH(QString, formula);
    fill();
    // The expected rows follow table order, which is also the order the clipboard must use.
    QVector<SheetRow> rows;
    for (int row : copied)
        rows << m_window->model()->rows().at(row);
    // Cleared first so content left from earlier cannot satisfy the checks.
    QApplication::clipboard()->clear();
    QTableView *table = m_window->table();
    table->setFocus();
    selectRows(table, selected);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), SheetExport::tabSeparated(rows));
    // The clipboard holds a spreadsheet formula with "*" where the table shows "×". For row 0 the
    // table shows "3.1415926×0.219×100" and the clipboard holds "3.1415926*0.219*100".
    QVERIFY(data->text().contains(formula));
    QVERIFY(data->hasHtml());
    QCOMPARE(data->html(), SheetExport::html(rows));
    QApplication::clipboard()->clear();
    // The copy button must put the same plain text on the clipboard as Ctrl+C.
    button(m_window.data(), QStringLiteral("sheetCopyButton"))->click();
    QCOMPARE(QApplication::clipboard()->text(), SheetExport::tabSeparated(rows));
}

void TestSheetWindow::selectionIsCountedAndSummed_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    // With nothing selected, the label is empty.
    QTest::newRow("nothing") << QList<int>{} << ""
                             << "";
    QTest::newRow("one row") << QList<int>{4} << ""
                             << "选中 1 行 合计 6.30 m³";
    // 4.3931 + 6.3 + 6.3, added before it is rounded.
    QTest::newRow("one unit") << QList<int>{2, 4, 6} << ""
                              << "选中 3 行 合计 16.99 m³";
    // Totals are grouped by unit in the order the units first appear in the selection: m² from row
    // 0, m from row 3, m³ from row 4.
    QTest::newRow("units in the order they come") << QList<int>{0, 3, 4} << ""
                                                  << "选中 3 行 合计 68.80 m²，21.00 m，6.30 m³";
    // The filter leaves only row 4 visible, so selecting all seven rows counts just that one row.
    QTest::newRow("rows the filter hides are not counted")
        << QList<int>{0, 1, 2, 3, 4, 5, 6} << "桩体积"
        << "选中 1 行 合计 6.30 m³";
}

// As a spreadsheet's status bar sums the cells selected.
void TestSheetWindow::selectionIsCountedAndSummed()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    fill();
    auto *sum = m_window->findChild<QLabel *>(QStringLiteral("selectionSumLabel"));
    QVERIFY(sum);
    if (!filter.isEmpty()) {
        auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
        QVERIFY(field);
        field->setText(filter);
        // QTRY waits until the filter has hidden row 0 before rows are selected.
        QTRY_VERIFY(m_window->table()->isRowHidden(0));
    }
    selectRows(m_window->table(), selected);
    QCOMPARE(sum->text(), shown);
    // Clearing the selection empties the label again.
    m_window->table()->clearSelection();
    QCOMPARE(sum->text(), QString());
}

// Growing the window widens 部位/备注 too, not 计算式 alone; narrowing it
// gives the width back.
void TestSheetWindow::remarkColumnTakesItsShare()
{
    fill();
    QHeaderView *columns = m_window->table()->horizontalHeader();
    // At the window's first size 计算式 alone has what is left.
    const int remark = columns->sectionSize(SheetRow::Remark);
    // Widening to 1400 must give the remark column more than its first width.
    m_window->resize(1400, m_window->height());
    QTRY_VERIFY(columns->sectionSize(SheetRow::Remark) > remark);
    const int wide = columns->sectionSize(SheetRow::Remark);
    const int formula = columns->sectionSize(SheetRow::Formula);
    // Going from 1400 to 1700 adds 300 pixels. The test expects about 100 for the remark column
    // and 200 for the formula column, each within 2 pixels for rounding.
    m_window->resize(1700, m_window->height());
    QTRY_VERIFY(columns->sectionSize(SheetRow::Formula) > formula);
    QVERIFY(qAbs(columns->sectionSize(SheetRow::Remark) - (wide + 100)) <= 2);
    QVERIFY(qAbs(columns->sectionSize(SheetRow::Formula) - (formula + 200)) <= 2);
    // Narrowing back must return the remark column to exactly its width at 1400.
    m_window->resize(1400, m_window->height());
    QTRY_COMPARE(columns->sectionSize(SheetRow::Remark), wide);
}

void TestSheetWindow::exportsThroughTheDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");
    // Each row gives the name typed, the filter chosen in the dialog, the file expected on disk
    // and the bytes it must start with.
    QTest::newRow("xlsx") << "a.xlsx" << SheetOutput::xlsxFilter() << "a.xlsx"
                          << QByteArray("PK\x03\x04");
    // An extension typed by the user wins over the chosen filter, whatever its case, so "a.CSV" is
    // written as CSV even with the xlsx filter.
    QTest::newRow("csv typed, xlsx filter")
        << "a.CSV" << SheetOutput::xlsxFilter() << "a.CSV" << QByteArray("\xEF\xBB\xBF");
    // With no extension, the filter's extension is added: "a" becomes "a.csv".
    QTest::newRow("no extension, csv filter")
        << "a" << SheetOutput::csvFilter() << "a.csv" << QByteArray("\xEF\xBB\xBF");
    // An extension the export does not know is kept, and the filter's extension is added after it:
    // "a.v2" becomes "a.v2.xlsx".
    QTest::newRow("other extension, xlsx filter")
        << "a.v2" << SheetOutput::xlsxFilter() << "a.v2.xlsx" << QByteArray("PK\x03\x04");
    // An empty name stands for Cancel, so no file is written.
    QTest::newRow("cancelled") << "" << SheetOutput::xlsxFilter() << "" << QByteArray();
}

void TestSheetWindow::exportsThroughTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    fill();
    QTemporaryDir folder;
    QString offeredFile;
    QString offeredFilters;
    // The hook records the suggested file and filter list, reports the row's filter as selected,
    // and returns a path in the temporary folder, or an empty string to cancel.
    SheetOutput::setSaveFileName([&](QWidget *, const QString &, const QString &file,
                                     const QString &filters, QString *selected) {
        offeredFile = file;
        offeredFilters = filters;
        *selected = filter;
        return typed.isEmpty() ? QString() : folder.path() + QLatin1Char('/') + typed;
    });
    button(m_window.data(), QStringLiteral("sheetExportButton"))->click();
    SheetOutput::setSaveFileName(nullptr);

    // Offers three formats in this order: xlsx, csv and pdf.
    QCOMPARE(offeredFilters,
             QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv);;PDF 文件 (*.pdf)"));
    // The suggested name starts with 计算书 and the program title.
    QVERIFY(QFileInfo(offeredFile).fileName().startsWith(QStringLiteral("计算书-桩基础-")));
    // Hidden files are listed too, so a leftover temporary file would also fail the check.
    const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    if (written.isEmpty()) {
        QCOMPARE(files, QStringList());
        return;
    }
    QCOMPARE(files, QStringList{written});
    QVERIFY(fileBytes(folder.path() + QLatin1Char('/') + written).startsWith(magic));
    // Rows whose expected bytes start with "\xEF" are the CSV cases; for these the whole file must
    // equal SheetExport::csv of the model rows.
    if (magic.startsWith("\xEF")) {
        QCOMPARE(fileBytes(folder.path() + QLatin1Char('/') + written),
                 SheetExport::csv(m_window->model()->rows()));
    }
}

void TestSheetWindow::failedExportIsExplained()
{
    fill();
    QTemporaryDir folder;
    // The "gone" subfolder is never created, so writing to the target fails.
    const QString target = folder.path() + QStringLiteral("/gone/a.xlsx");
    SheetOutput::setSaveFileName([&](QWidget *, const QString &, const QString &, const QString &,
                                     QString *) { return target; });
    ModalCloser closer;
    button(m_window.data(), QStringLiteral("sheetExportButton"))->click();
    SheetOutput::setSaveFileName(nullptr);
    // Exactly one message box, titled 导出失败, and its text gives the target path in native
    // separators.
    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen().at(0).title, QStringLiteral("导出失败"));
    QVERIFY(closer.seen().at(0).text.contains(QDir::toNativeSeparators(target)));
    // A failed export leaves no file behind.
    QVERIFY(!QFileInfo::exists(target));
}

void TestSheetWindow::remembersItsGeometry()
{
    const QRect placed(120, 90, 640, 360);
    {
        SheetWindow window(m_store.data(), QStringLiteral("桩基础"));
        // On a fresh database there is no saved geometry yet.
        QVERIFY(!window.hasSavedGeometry());
        window.setGeometry(placed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Closing the window saves its geometry; the window is then destroyed at the end of the
        // block.
        window.close();
    }
    SheetStore reopened(databasePath());
    reopened.open();
    // A new window over a second store on the same database finds and applies the geometry, so it
    // was saved through the store.
    SheetWindow window(&reopened, QStringLiteral("桩基础"));
    QVERIFY(window.hasSavedGeometry());
    QCOMPARE(window.geometry(), placed);
}

// With QtWidgets in use, QTEST_MAIN creates a QApplication, which the windows, clipboard and key
// clicks need.
QTEST_MAIN(TestSheetWindow)
#include "tst_sheetwindow.moc"
