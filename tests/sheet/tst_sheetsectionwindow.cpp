// The 计算书 window worked by 部位: their lines over the items, the 部位 bar,
// every change undone and redone from the keys, the filter, the right-click
// menu, typed lines changed in place, what another running copy adds, and the
// 小计 and 汇总 by 部位.

#include "kinddescription.h"
#include "sheet/store/sheetstore.h"
#include "sheetfilter.h"
#include "sheetfixtures.h"
#include "sheetitemmenu.h"
#include "sheetprojectbar.h"
#include "sheetsummarymodel.h"
#include "sheetsummaryview.h"
#include "sheettablemodel.h"
#include "sheettypedlines.h"
#include "sheetwindow.h"
#include "sheetwindowhelpers.h"
#include "typedlinedialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// The name the store gives a project's first 部位 until it is renamed; when it is a project's only
// 部位, the window shows no 部位 line at all.
const QString Unsorted = QStringLiteral("未分部位");

// Answers every message box with the button of one text (or rejects it when
// it has none), noting what each said: an unexpected box fails the test
// instead of hanging it.
class BoxAnswers : public QObject
{
public:
    // The timer is a child of this object, so it stops polling once the object is deleted in
    // cleanup, and a box opened by a later test finds no answer left over from this one.
    explicit BoxAnswers(const QString &answer) : m_answer(answer)
    {
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        // Each tick looks at the active modal widget and does nothing unless it is a visible
        // QMessageBox. A box opened from within a click is handled while that click's nested event
        // loop runs, so the click returns normally.
        connect(timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Every box is noted before it is answered, so a test can count the questions a step
            // asked and check what they named.
            m_seen << box->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == m_answer) {
                    button->click();
                    return;
                }
            }
            // With no button of that text, the box is dismissed as if by Escape. The test sees
            // that rejected outcome rather than stalling inside a modal loop.
            box->reject();
        });
        timer->start();
    }
    QStringList seen() const { return m_seen; }

private:
    QString m_answer;
    QStringList m_seen;
};

// Maps a project's 部位 ids to their names, so a row's sectionId can be printed as the name of its
// 部位.
QMap<qint64, QString> sectionNames(const SheetStore *store, qint64 project)
{
    QMap<qint64, QString> names;
    for (const SheetSection &section : store->sections(project))
        names.insert(section.id, section.name);
    return names;
}

// Everything an undo must give back: the current project and 部位, and of
// every project its 部位 and its rows as "序号 项目 部位 备注 工程量".
QStringList storeState(const SheetStore *store)
{
    QStringList lines;
    // The current place comes first, so an undo that gives back every row but leaves a different
    // project or 部位 current still makes the comparison fail.
    lines << QStringLiteral("当前 %1 / %2")
                 .arg(store->currentProjectName(), store->currentSectionName());
    for (const SheetProject &project : store->projects(false)) {
        const QMap<qint64, QString> names = sectionNames(store, project.id);
        QStringList sections;
        for (const SheetSection &section : store->sections(project.id))
            sections << section.name;
        lines
            << QStringLiteral("工程 %1：%2").arg(project.name, sections.join(QStringLiteral("、")));
        // Rows are printed in the store's own order, so a change of order alone, such as an item
        // moved up, also counts as a difference.
        for (const SheetRow &row : store->rows(project.id))
            lines << QStringList{row.number(), row.project(), names.value(row.sectionId),
                                 row.remark, row.quantity}
                         .join(QLatin1Char(' '));
    }
    return lines;
}

// An item by its 备注, else its kind.
QString label(const SheetRow &row)
{
    return row.remark.isEmpty() ? row.kindTitle : row.remark;
}

// Each project as "工程：部位[备注×rows …] …", then the current place.
QStringList storeOutline(const SheetStore *store)
{
    QStringList lines;
    for (const SheetProject &project : store->projects(false)) {
        // items collects, per 部位 id, one label for each run of rows that share an itemId. counts
        // keeps, per item, how many rows it has.
        QMap<qint64, QStringList> items;
        QMap<qint64, int> counts;
        qint64 lastItem = 0;
        for (const SheetRow &row : store->rows(project.id)) {
            QStringList &list = items[row.sectionId];
            // A new label starts only when the itemId changes from the row before. For 甲, whose
            // rows are three in a row, this gives one entry.
            if (row.itemId != lastItem)
                list << label(row);
            lastItem = row.itemId;
            ++counts[row.itemId];
            // The newest label is rewritten on every row. Traced for 甲: "甲×1", then "甲×2", then
            // "甲×3", so the row count is always the one that stays.
            list.last() = label(row) + QStringLiteral("×%1").arg(counts.value(row.itemId));
        }
        QStringList sections;
        for (const SheetSection &section : store->sections(project.id))
            sections << QStringLiteral("%1[%2]").arg(
                section.name, items.value(section.id).join(QLatin1Char(' ')));
        lines << QStringLiteral("%1：%2").arg(project.name, sections.join(QLatin1Char(' ')));
    }
    lines << QStringLiteral("当前：%1/%2")
                 .arg(store->currentProjectName(), store->currentSectionName());
    return lines;
}

// The 明细 as "部位：name" lines and one "序号 备注" line per item.
QStringList tableOutline(const SheetTableModel *model)
{
    QStringList lines;
    // An itemNumber of zero never matches a real item, so the first item after a 部位 line is always
    // printed.
    int lastItem = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        const SheetRow &row = model->rows().at(r);
        // A 部位 line shows its "部位：name" text in the Number column and has no item, so the item
        // tracking starts again after it.
        if (model->isHeader(r)) {
            lines << model->index(r, SheetRow::Number).data().toString();
            lastItem = 0;
            continue;
        }
        // Only the first row of each item is printed, in the form "序号 label". 甲's rows 1(1) to
        // 1(3), for example, give the single line "1 甲".
        if (row.itemNumber != lastItem)
            lines << QStringLiteral("%1 %2").arg(row.itemNumber).arg(label(row));
        lastItem = row.itemNumber;
    }
    return lines;
}

// The 明细 with its 小计: "部位：name", one "序号 备注" line per item and
// "小计 项目 工程量" per 小计.
QStringList subtotalOutline(const SheetTableModel *model)
{
    QStringList lines;
    for (int r = 0; r < model->rowCount(); ++r) {
        const SheetRow &row = model->rows().at(r);
        auto cell = [&](int column) { return model->index(r, column).data().toString(); };
        // Rows are sorted in three ways: a 小计 row gives its Number, Project and Quantity cells; a
        // 部位 line gives its caption; and an item is printed once, from its row with resultNumber
        // 1. The item's other result rows and any other rows are left out.
        if (row.subtotal)
            lines << QStringList{cell(SheetRow::Number), cell(SheetRow::Project),
                                 cell(SheetRow::Quantity)}
                         .join(QLatin1Char(' '));
        else if (row.isHeader())
            lines << cell(SheetRow::Number);
        else if (row.resultNumber == 1)
            lines << QStringLiteral("%1 %2").arg(row.itemNumber).arg(label(row));
    }
    return lines;
}

// A pile's section area is shown beside its volume; a bill does not add it up.
const KindDescription &sectionAreaShownOnly()
{
    // The description is built once, on the first call, and then returned by reference on every
    // call, so the pointer handed to describeKinds stays valid for the whole run.
    static const KindDescription kind = [] {
        KindDescription described;
        described.id = pileCalculation().kindId;
        ResultDescription area{QStringLiteral("截面面积:"), QStringLiteral("S"),
                               QStringLiteral("m²"), QString()};
        // This single result, marked not totalled, is why the 矩形桩 lines of the 汇总 list 桩长度, 桩体积
        // and 土方体积 but no 截面面积.
        area.totalled = false;
        described.results = {area};
        return described;
    }();
    return kind;
}

// The rows the filter leaves in view, one line each.
QStringList shownRows(const QTableView *table, const SheetTableModel *model)
{
    QStringList lines;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (table->isRowHidden(r))
            continue;
        const SheetRow &row = model->rows().at(r);
        // A visible 部位 line prints its caption. A visible item row prints its full number with its
        // label, for example "2(2) 乙", so a test can see which result rows of an item the filter
        // left in view.
        lines << (model->isHeader(r) ? model->index(r, SheetRow::Number).data().toString()
                                     : QStringLiteral("%1 %2").arg(row.number(), label(row)));
    }
    return lines;
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Finds the dialog's fields by object name and fills them. It does not press 确定; acceptDialog does
// that.
void fillTypedLine(TypedLineDialog *dialog, const QString &name, const QString &unit,
                   const QString &formula)
{
    dialog->findChild<QLineEdit *>(QStringLiteral("typedLineName"))->setText(name);
    dialog->findChild<QComboBox *>(QStringLiteral("typedLineUnit"))->setCurrentText(unit);
    dialog->findChild<QLineEdit *>(QStringLiteral("typedLineFormula"))->setText(formula);
}

// Typed as a user does: Latin keys one by one, Chinese and signs from the
// input method.
void typeInto(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        // Characters below 0x80 are sent as single key presses, so "v = n" arrives as five key
        // clicks. Anything else, such as 丙 or ×, is sent as a committed input-method string, one
        // character at a time.
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            // A QInputMethodEvent that only sets a commit string inserts that text at the cursor,
            // as an input method does when a candidate is picked.
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(field, &event);
        }
    }
}

// As 确定 does: a line the dialog refuses never leaves it.
bool acceptDialog(TypedLineDialog *dialog)
{
    // The dialog's own accept runs. If it refuses the line, the dialog stays open and result() is
    // not Accepted, so the hook reports failure to its caller.
    dialog->accept();
    return dialog->result() == QDialog::Accepted;
}

} // namespace

// The helper's failure ends the test there.
#define VERIFY_WINDOW()                                                                            \
    do {                                                                                           \
        verifyWindowFollowsStore();                                                                \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Each test gets a fresh database through StoreTestCase::init. The store, the window and the
// box-answering helper are made again every time, and the hooks the window opens dialogs through
// are reset to null in cleanup.
class TestSheetSectionWindow : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstSectionAloneShowsNoLine();
    void newSectionShowsItsLine();
    void sectionChangesMoveTheirLines_data();
    void sectionChangesMoveTheirLines();
    void everyChangeIsUndoneAndRedone_data();
    void everyChangeIsUndoneAndRedone();
    void undoMeetsLaterChanges_data();
    void undoMeetsLaterChanges();
    void filterNarrowsTheDetail_data();
    void filterNarrowsTheDetail();
    void clearedFilterShowsAll();
    void actionsTakeOnlyWhatTheFilterShows_data();
    void actionsTakeOnlyWhatTheFilterShows();
    void laterRowsObeyTheFilter_data();
    void laterRowsObeyTheFilter();
    void filterFollowsAMove_data();
    void filterFollowsAMove();
    void menuFollowsTheSelection_data();
    void menuFollowsTheSelection();
    void menuOpensOnRightClick();
    void typedLineIsChangedInPlace_data();
    void typedLineIsChangedInPlace();
    void anotherCopyAddsToItsSection_data();
    void anotherCopyAddsToItsSection();
    void subtotalsFollowTheDetail_data();
    void subtotalsFollowTheDetail();
    void summaryTotalsBySection_data();
    void summaryTotalsBySection();
    void dropMovesItems_data();
    void dropMovesItems();

private:
    // 幸福小区 with 基础 [甲 (pipe), 乙 (pile)] and 主体 [丙 (pipe)], 主体
    // current; 二期 with its first 部位, empty.
    void buildSites();
    void openWindow();
    void activate();
    void pickSection(const QString &name);
    void chooseSection(const QString &name);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(const char *name);
    // The window shows the store: rows, 部位 lines, the bars.
    void verifyWindowFollowsStore();
    void act(const QString &step, int row, const QString &answer);
    QComboBox *sectionSelector() const
    {
        return m_window->findChild<QComboBox *>(QStringLiteral("sectionSelector"));
    }
    QLabel *status() const { return m_window->findChild<QLabel *>(QStringLiteral("statusLabel")); }
    SheetFilter *filter() const { return m_window->findChild<SheetFilter *>(); }
    int rowOf(const QString &project) const;
    int firstLineOf(const QString &label) const;
    int sectionLineOf(const QString &name) const;

    // m_store is the copy the window shows. m_other is made only by the tests that write through a
    // second store on the same database file.
    QScopedPointer<SheetStore> m_store;
    QScopedPointer<SheetStore> m_other; // another running copy
    QScopedPointer<SheetWindow> m_window;
    QScopedPointer<BoxAnswers> m_boxes;
    // The ids recorded by buildSites: m_site for 幸福小区, m_base for 基础 and m_main for 主体. Tests that
    // do not call buildSites leave all three at zero.
    qint64 m_site = 0;
    qint64 m_base = 0;
    qint64 m_main = 0;
};

void TestSheetSectionWindow::initTestCase()
{
    // Registered once for the whole run, before any store is opened, so every 汇总 and 小计 in these
    // tests sees a pile's section area as shown but not totalled.
    SheetTotalling::describeKinds({&sectionAreaShownOnly()});
}

void TestSheetSectionWindow::init()
{
    StoreTestCase::init();
    m_store.reset(new SheetStore(databasePath()));
    m_store->open();
    // Every box is answered with 删除. A 部位 removal is therefore confirmed without a prompt being
    // seen, and the question it asked is still recorded.
    m_boxes.reset(new BoxAnswers(QStringLiteral("删除")));
}

void TestSheetSectionWindow::cleanup()
{
    // The dialog hooks are static. They are cleared so that no lambda from this test, some of
    // which capture locals by reference, runs in the next one.
    SheetProjectBar::setAskName(nullptr);
    SheetItemMenu::setChoose(nullptr);
    SheetTypedLines::setRun(nullptr);
    // The window goes first, because it was built on m_store's pointer. The store is the last
    // thing reset, just before the base class cleans up.
    m_window.reset();
    m_boxes.reset();
    m_other.reset();
    m_store.reset();
    StoreTestCase::cleanup();
}

void TestSheetSectionWindow::buildSites()
{
    // The fresh store already has a current project and a first 部位. These are renamed rather than
    // created, so 基础 keeps the place and id of that first 部位.
    m_site = m_store->currentProject();
    QVERIFY(m_store->renameProject(m_site, QStringLiteral("幸福小区")));
    m_base = m_store->currentSection();
    QVERIFY(m_store->renameSection(m_base, QStringLiteral("基础")));
    m_main = m_store->createSection(m_site, QStringLiteral("主体"));
    QVERIFY(m_main != 0);
    QVERIFY(m_store->addItem(pipeCalculation(QStringLiteral("100")), m_base,
                             QStringLiteral("甲")) != 0);
    QVERIFY(m_store->addItem(pileCalculation(QStringLiteral("2")), m_base, QStringLiteral("乙")) !=
            0);
    QVERIFY(m_store->addItem(pipeCalculation(QStringLiteral("50")), m_main, QStringLiteral("丙")) !=
            0);
    // 二期 is created after 幸福小区's items, so it is listed second and stays empty with only its first
    // 部位.
    QVERIFY(m_store->createProject(QStringLiteral("二期")) != 0);
    // Set last, so 主体 of 幸福小区 is the current 部位 whatever createProject left current.
    QVERIFY(m_store->setCurrentSection(m_main));
}

void TestSheetSectionWindow::openWindow()
{
    // The window is given the store's pointer. The second argument is a fixed string these tests
    // never inspect.
    m_window.reset(new SheetWindow(m_store.data(), QStringLiteral("桩基础")));
    m_window->show();
    activate();
}

void TestSheetSectionWindow::activate()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    // The table gets focus so that key clicks and shortcuts reach it rather than the filter field
    // or a bar.
    m_window->table()->setFocus();
}

void TestSheetSectionWindow::pickSection(const QString &name)
{
    QComboBox *selector = sectionSelector();
    const int index = selector->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    selector->setCurrentIndex(index);
    // QComboBox::setCurrentIndex does not emit activated, which Qt sends only for a user's choice.
    // The signal is raised by hand so the window reacts as if the 部位 were picked with the mouse.
    Q_EMIT selector->activated(index);
    QCOMPARE(selector->currentText(), name);
}

// Picked, then taken as the 部位 new calculations go to.
void TestSheetSectionWindow::chooseSection(const QString &name)
{
    pickSection(name);
    QPushButton *receive = button(m_window.data(), QLatin1String("receiveSectionButton"));
    // The receive button is enabled only when the picked 部位 differs from the one taking new
    // calculations. It is clicked only in that case, and afterwards it must be disabled again.
    QCOMPARE(receive->isEnabled(), m_store->currentSectionName() != name);
    if (receive->isEnabled())
        receive->click();
    QCOMPARE(m_store->currentSectionName(), name);
    QVERIFY(!receive->isEnabled());
}

void TestSheetSectionWindow::key(int key, Qt::KeyboardModifiers modifiers)
{
    // Re-activating before each key means a dialog, box or focus change left by an earlier step
    // cannot swallow the shortcut.
    activate();
    QTest::keyClick(m_window->table(), Qt::Key(key), modifiers);
}

void TestSheetSectionWindow::click(const char *name)
{
    QPushButton *found = button(m_window.data(), QLatin1String(name));
    QVERIFY2(found, name);
    QVERIFY2(found->isEnabled(), name);
    found->click();
}

// Returns the first item row, never a 部位 line, whose Project text matches, or -1. rowOf("垫层")
// finds a typed line by the name it was given.
int TestSheetSectionWindow::rowOf(const QString &project) const
{
    const QVector<SheetRow> &rows = m_window->model()->rows();
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows.at(r).isHeader() && rows.at(r).project() == project)
            return r;
    }
    return -1;
}

// Matches by label, so an item with no 备注 is found by its kind title, as "管道刷油绝热" finds the
// unnamed pipe in undoMeetsLaterChanges. The result is -1 when nothing matches.
int TestSheetSectionWindow::firstLineOf(const QString &itemLabel) const
{
    const QVector<SheetRow> &rows = m_window->model()->rows();
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows.at(r).isHeader() && label(rows.at(r)) == itemLabel)
            return r;
    }
    return -1;
}

// Matches only 部位 lines, by caption, and returns -1 when that 部位 shows no line. The drop test uses
// this row both as a parent index and as a row to insert before.
int TestSheetSectionWindow::sectionLineOf(const QString &name) const
{
    const QVector<SheetRow> &rows = m_window->model()->rows();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).isSectionLine() && rows.at(r).caption == name)
            return r;
    }
    return -1;
}

void TestSheetSectionWindow::verifyWindowFollowsStore()
{
    const qint64 project = m_store->currentProject();
    const QVector<SheetSection> sections = m_store->sections(project);
    const QMap<qint64, QString> names = sectionNames(m_store.data(), project);
    // A project's 部位 get lines unless its one 部位 still has the first name. A project with only
    // "未分部位" shows bare rows; the same project with one renamed 部位 shows a line.
    const bool lines =
        sections.size() > 1 || (sections.size() == 1 && sections.constFirst().name != Unsorted);
    // Each 部位's line in the list's order, an empty one's too, its items under it.
    QStringList expected;
    // rows() with no argument reads the current project. Items are grouped under their 部位 in the
    // selector's order, which is what the window must show whatever order the store returns them
    // in.
    const QVector<SheetRow> rows = m_store->rows();
    for (const SheetSection &section : sections) {
        if (lines)
            expected << QStringLiteral("部位：") + names.value(section.id);
        for (const SheetRow &row : rows) {
            if (row.sectionId == section.id)
                expected << QStringList{row.number(), row.project(), row.remark, row.quantity}.join(
                    QLatin1Char(' '));
        }
    }
    const SheetTableModel *model = m_window->model();
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r) {
        auto cell = [&](int column) { return model->index(r, column).data().toString(); };
        shown << (model->isHeader(r) ? cell(SheetRow::Number)
                                     : QStringList{cell(SheetRow::Number), cell(SheetRow::Project),
                                                   cell(SheetRow::Remark), cell(SheetRow::Quantity)}
                                           .join(QLatin1Char(' ')));
        // A 部位's line is one cell across; an item's row has its columns.
        QCOMPARE(m_window->table()->columnSpan(r, 0),
                 model->isHeader(r) ? int(SheetRow::ColumnCount) : 1);
    }
    QCOMPARE(shown, expected);

    QStringList sectionList;
    for (const SheetSection &section : sections)
        sectionList << section.name;
    QCOMPARE(comboTexts(sectionSelector()), sectionList);
    // The one taking new calculations is marked, in the list and beside it.
    QStringList bold;
    for (int i = 0; i < sectionSelector()->count(); ++i) {
        // Exactly one entry may carry a bold font, the receiving 部位. Comparing the bold texts as a
        // list catches no bold entry, two bold entries and the wrong one being bold.
        if (sectionSelector()->itemData(i, Qt::FontRole).value<QFont>().bold())
            bold << sectionSelector()->itemText(i);
    }
    QCOMPARE(bold, QStringList{m_store->currentSectionName()});
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("receivingSectionLabel"))->text(),
             QStringLiteral("记入：") + m_store->currentSectionName());
    QCOMPARE(m_window->findChild<QComboBox *>(QStringLiteral("projectSelector"))->currentText(),
             m_store->currentProjectName());
}

void TestSheetSectionWindow::firstSectionAloneShowsNoLine()
{
    // Both calculations go to the one 部位 the fresh store has, which is never renamed here, so the
    // window shows no 部位 line at all.
    QVERIFY(m_store->append(pipeCalculation()));
    QVERIFY(m_store->append(pileCalculation()));
    openWindow();
    const SheetTableModel *model = m_window->model();
    QVERIFY(!model->hasSectionLines());
    // Three result rows of the pipe and four of the pile give numbers 1(1) to 1(3) and 2(1) to
    // 2(4), with no 部位 line row among them.
    QCOMPARE(column(model, SheetRow::Number),
             (QStringList{"1(1)", "1(2)", "1(3)", "2(1)", "2(2)", "2(3)", "2(4)"}));
    for (int r = 0; r < model->rowCount(); ++r) {
        QVERIFY(!model->isHeader(r));
        QCOMPARE(m_window->table()->columnSpan(r, 0), 1);
    }
    QCOMPARE(comboTexts(sectionSelector()), QStringList{Unsorted});
    VERIFY_WINDOW();
}

void TestSheetSectionWindow::newSectionShowsItsLine()
{
    QVERIFY(m_store->append(pipeCalculation()));
    QVERIFY(m_store->append(pileCalculation()));
    openWindow();
    // The name is returned with blanks around it; the selector must show it trimmed to "一层".
    SheetProjectBar::setAskName([](QWidget *, const QString &, const QString &, const QString &) {
        return QStringLiteral(" 一层 ");
    });
    click("newSectionButton");
    // The new 部位 becomes the selected one, and, as the later append shows, also the one taking new
    // calculations.
    QCOMPARE(sectionSelector()->currentText(), QStringLiteral("一层"));
    // The first 部位 has a name to show now; the new one shows while empty.
    QCOMPARE(tableOutline(m_window->model()),
             (QStringList{"部位：未分部位", "1 管道刷油绝热", "2 矩形桩", "部位：一层"}));

    // This append goes to 一层, the 部位 just made, so its pile is numbered 3 under 一层's line.
    QVERIFY(m_store->append(pileCalculation(QStringLiteral("3"))));
    QCOMPARE(tableOutline(m_window->model()), (QStringList{"部位：未分部位", "1 管道刷油绝热",
                                                           "2 矩形桩", "部位：一层", "3 矩形桩"}));
    VERIFY_WINDOW();

    // A 部位's line is neither selected nor edited.
    const SheetTableModel *model = m_window->model();
    QTableView *table = m_window->table();
    int line = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->isHeader(r) && model->rows().at(r).caption == QStringLiteral("一层"))
            line = r;
    }
    // line is greater than 0 because the 未分部位 line occupies row 0 and 一层's line comes after its
    // items.
    QVERIFY(line > 0);
    const Qt::ItemFlags flags = model->flags(model->index(line, SheetRow::Remark));
    QVERIFY(!(flags & Qt::ItemIsSelectable));
    QVERIFY(!(flags & Qt::ItemIsEditable));
    table->clearSelection();
    const QPoint at = table->visualRect(model->index(line, SheetRow::Number)).center();
    // A real click at the centre of the 部位 line must leave the selection empty, because the line
    // is not selectable.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
    // A double-click on the line must open no editor. The check looks for any QLineEdit under the
    // viewport.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!table->viewport()->findChild<QLineEdit *>());

    // New calculations go to the 部位 chosen, under its line.
    chooseSection(Unsorted);
    QVERIFY2(status()->text().contains(QStringLiteral("“未分部位”")), qPrintable(status()->text()));
    // With 未分部位 receiving, the pipe becomes item 3 at the end of that 部位. 一层's pile moves down to
    // number 4, because numbers run across 部位 in display order.
    QVERIFY(m_store->append(pipeCalculation(QStringLiteral("50"))));
    QCOMPARE(tableOutline(m_window->model()),
             (QStringList{"部位：未分部位", "1 管道刷油绝热", "2 矩形桩", "3 管道刷油绝热",
                          "部位：一层", "4 矩形桩"}));
    VERIFY_WINDOW();
}

void TestSheetSectionWindow::sectionChangesMoveTheirLines_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("outline");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("receiving"); // afterwards; 主体 before

    // Each row gives the 部位 picked, the bar button pressed, the name the dialog answers (if it
    // asks one), the outline and selector list afterwards, and the 部位 receiving afterwards.
    QTest::newRow("rename") << "主体"
                            << "renameSectionButton"
                            << "主体结构"
                            << QStringList{"部位：基础", "1 甲", "2 乙", "部位：主体结构", "3 丙"}
                            << QStringList{"基础", "主体结构"} << "主体结构";
    QTest::newRow("rename another")
        << "基础"
        << "renameSectionButton"
        << "地基" << QStringList{"部位：地基", "1 甲", "2 乙", "部位：主体", "3 丙"}
        << QStringList{"地基", "主体"} << "主体";
    // 主体 moved up above 基础. Its item 丙 is now numbered 1, and 基础's items become 2 and 3.
    QTest::newRow("up") << "主体"
                        << "sectionUpButton" << QString()
                        << QStringList{"部位：主体", "1 丙", "部位：基础", "2 甲", "3 乙"}
                        << QStringList{"主体", "基础"} << "主体";
    // Moving 基础 down gives the same order as moving 主体 up. 主体 stays the receiving 部位 either way.
    QTest::newRow("down another") << "基础"
                                  << "sectionDownButton" << QString()
                                  << QStringList{"部位：主体", "1 丙", "部位：基础", "2 甲", "3 乙"}
                                  << QStringList{"主体", "基础"} << "主体";
    // Removing the receiving 部位 hands receiving over to the one that remains, 基础.
    QTest::newRow("remove the one taking calculations")
        << "主体"
        << "removeSectionButton" << QString() << QStringList{"部位：基础", "1 甲", "2 乙"}
        << QStringList{"基础"} << "基础";
    QTest::newRow("remove another")
        << "基础"
        << "removeSectionButton" << QString() << QStringList{"部位：主体", "1 丙"}
        << QStringList{"主体"} << "主体";
    // A new 部位 is placed after the one picked, 基础, not at the end. It becomes the receiving 部位 and
    // shows its line while empty.
    QTest::newRow("new one, still empty")
        << "基础"
        << "newSectionButton"
        << "地下室"
        << QStringList{"部位：基础", "1 甲", "2 乙", "部位：地下室", "部位：主体", "3 丙"}
        << QStringList{"基础", "地下室", "主体"} << "地下室";
}

void TestSheetSectionWindow::sectionChangesMoveTheirLines()
{
    QFETCH(QString, chosen);
    QFETCH(QString, buttonName);
    QFETCH(QString, answer);
    QFETCH(QStringList, outline);
    QFETCH(QStringList, sections);
    QFETCH(QString, receiving);

    buildSites();
    openWindow();
    QCOMPARE(tableOutline(m_window->model()),
             (QStringList{"部位：基础", "1 甲", "2 乙", "部位：主体", "3 丙"}));
    // Picked to be changed, not to take the new calculations.
    pickSection(chosen);
    QCOMPARE(m_store->currentSectionName(), QStringLiteral("主体"));
    // answer is captured by value, because the hook outlives this call until cleanup clears it.
    SheetProjectBar::setAskName(
        [answer](QWidget *, const QString &, const QString &, const QString &) { return answer; });
    click(qPrintable(buttonName));
    QCOMPARE(tableOutline(m_window->model()), outline);
    QCOMPARE(comboTexts(sectionSelector()), sections);
    QCOMPARE(m_store->currentSectionName(), receiving);
    VERIFY_WINDOW();
    // Only removal asks first. Its single question must quote the 部位 being removed in “” marks;
    // every other change asks nothing.
    const QStringList asked = m_boxes->seen();
    if (buttonName == QLatin1String("removeSectionButton")) {
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("“%1”").arg(chosen)),
                 qPrintable(asked.first()));
    } else {
        QCOMPARE(asked, QStringList());
    }
}

void TestSheetSectionWindow::everyChangeIsUndoneAndRedone_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("ctrlY");

    // Rows of the window at the start: 0 基础, 1-3 甲, 4-7 乙, 8 主体, 9-11 丙.
    const QString second = QStringLiteral("二期：未分部位[]");
    const QString atMain = QStringLiteral("当前：幸福小区/主体");
    QTest::newRow("remark typed") << "remark" << 1 << "主体"
                                  << "甲 东侧"
                                  << QStringList{"幸福小区：基础[甲 东侧×3 乙×4] 主体[丙×3]",
                                                 second, atMain}
                                  << "修改备注" << false;
    QTest::newRow("move up") << "up" << 4 << "主体" << QString()
                             << QStringList{"幸福小区：基础[乙×4 甲×3] 主体[丙×3]", second, atMain}
                             << "上移" << true;
    // Ctrl+Up on 丙, the first item of 主体, moves it out to the end of the 部位 above, leaving 主体
    // empty.
    QTest::newRow("move up to the end of the section above")
        << "up" << 9 << "主体" << QString()
        << QStringList{"幸福小区：基础[甲×3 乙×4 丙×3] 主体[]", second, atMain} << "上移" << false;
    QTest::newRow("move down") << "down" << 1 << "主体" << QString()
                               << QStringList{"幸福小区：基础[乙×4 甲×3] 主体[丙×3]", second,
                                              atMain}
                               << "下移" << false;
    // Ctrl+Down on 乙, the last item of 基础, moves it to the start of 主体, ahead of 丙.
    QTest::newRow("move down to the start of the next section")
        << "down" << 4 << "主体" << QString()
        << QStringList{"幸福小区：基础[甲×3] 主体[乙×4 丙×3]", second, atMain} << "下移" << true;
    // Row 1 is 甲, whose own 部位 is 基础. The chooser is answered with 主体, and 甲 lands at the end of
    // 主体, after 丙.
    QTest::newRow("move to section")
        << "moveTo" << 1 << "主体"
        << "主体" << QStringList{"幸福小区：基础[乙×4] 主体[丙×3 甲×3]", second, atMain}
        << "移动 1 项到“主体”" << false;
    // Copying from row 9, 丙's first row, leaves 幸福小区 unchanged and puts a 丙 of three rows into
    // 二期's only 部位.
    QTest::newRow("copy to another project")
        << "copyTo" << 9 << "主体"
        << "二期 / 未分部位"
        << QStringList{"幸福小区：基础[甲×3 乙×4] 主体[丙×3]", "二期：未分部位[丙×3]", atMain}
        << "复制 1 项到“二期 / 未分部位”" << true;
    // The typed line goes to the receiving 部位, 基础, which chooseSection made current; that is why
    // the current place reads 基础.
    QTest::newRow("typed line added")
        << "addLine" << -1 << "基础" << QString()
        << QStringList{"幸福小区：基础[甲×3 乙×4 垫层×1] 主体[丙×3]", second, "当前：幸福小区/基础"}
        << "新增行“垫层”" << false;
    QTest::newRow("row deleted") << "delete" << 2 << "主体" << QString()
                                 << QStringList{"幸福小区：基础[甲×2 乙×4] 主体[丙×3]", second,
                                                atMain}
                                 << "删除 1 行" << true;
    QTest::newRow("section created last")
        << "newSection" << -1 << "主体"
        << "地下室"
        << QStringList{"幸福小区：基础[甲×3 乙×4] 主体[丙×3] 地下室[]", second,
                       "当前：幸福小区/地下室"}
        << "新建部位“地下室”" << false;
    QTest::newRow("section created in between")
        << "newSection" << -1 << "基础"
        << "地下室"
        << QStringList{"幸福小区：基础[甲×3 乙×4] 地下室[] 主体[丙×3]", second,
                       "当前：幸福小区/地下室"}
        << "新建部位“地下室”" << true;
    QTest::newRow("section renamed") << "renameSection" << -1 << "主体"
                                     << "主体结构"
                                     << QStringList{"幸福小区：基础[甲×3 乙×4] 主体结构[丙×3]",
                                                    second, "当前：幸福小区/主体结构"}
                                     << "重命名部位“主体”" << false;
    QTest::newRow("last section deleted")
        << "removeSection" << -1 << "主体" << QString()
        << QStringList{"幸福小区：基础[甲×3 乙×4]", second, "当前：幸福小区/基础"}
        << "删除部位“主体”" << true;
    QTest::newRow("first section deleted")
        << "removeSection" << -1 << "基础" << QString()
        << QStringList{"幸福小区：主体[丙×3]", second, atMain} << "删除部位“基础”" << false;
    QTest::newRow("project created") << "newProject" << -1 << "主体"
                                     << "三期"
                                     << QStringList{"幸福小区：基础[甲×3 乙×4] 主体[丙×3]", second,
                                                    "三期：未分部位[]", "当前：三期/未分部位"}
                                     << "新建工程“三期”" << true;
    QTest::newRow("project renamed") << "renameProject" << -1 << "主体"
                                     << "幸福小区一期"
                                     << QStringList{"幸福小区一期：基础[甲×3 乙×4] 主体[丙×3]",
                                                    second, "当前：幸福小区一期/主体"}
                                     << "重命名工程“幸福小区”" << false;
}

// Performs one step as the user would: select the row if one is given, install answering hooks for
// every dialog the step might open, then press its key or button.
void TestSheetSectionWindow::act(const QString &step, int row, const QString &answer)
{
    QTableView *table = m_window->table();
    // The row is selected and also made current in the Project column. Without NoUpdate, setting
    // the current index would change the selection just made.
    if (row >= 0) {
        selectRows(table, {row});
        table->selectionModel()->setCurrentIndex(m_window->model()->index(row, SheetRow::Project),
                                                 QItemSelectionModel::NoUpdate);
    }
    QStringList offered;
    QString offeredFirst;
    // offered and offeredFirst are captured by reference so the caller can check what was offered.
    // The hook returns the index of answer in the choices, which is -1 when answer is not among
    // them.
    SheetItemMenu::setChoose(
        [answer, &offered, &offeredFirst](QWidget *, const QString &, const QString &,
                                          const QStringList &choices, int current) {
            offered = choices;
            offeredFirst = choices.value(current);
            return choices.indexOf(answer);
        });
    SheetProjectBar::setAskName(
        [answer](QWidget *, const QString &, const QString &, const QString &) { return answer; });
    // Every new typed line is named 垫层 with unit m³ and formula 3.6×2.4×0.12, which works out to
    // 1.0368 and is shown as 1.04.
    SheetTypedLines::setRun([](TypedLineDialog *dialog) {
        fillTypedLine(dialog, QStringLiteral("垫层"), QStringLiteral("m³"),
                      QStringLiteral("3.6×2.4×0.12"));
        return acceptDialog(dialog);
    });
    if (step == QLatin1String("remark")) {
        // editRemark leaves the text typed into the 备注 editor, and Return commits it. The QTRY
        // re-reads the store until the delegate's commit arrives or the wait times out.
        QLineEdit *editor = editRemark(table, row, answer);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits from the event loop.
        QTRY_COMPARE(m_store->item(m_window->model()->rows().at(row).itemId).remark, answer);
    } else if (step == QLatin1String("up")) {
        key(Qt::Key_Up, Qt::ControlModifier);
    } else if (step == QLatin1String("down")) {
        key(Qt::Key_Down, Qt::ControlModifier);
    } else if (step == QLatin1String("moveTo")) {
        const QVector<SheetSection> sections = m_store->sections(m_store->currentProject());
        const qint64 own = m_window->model()->rows().at(row).sectionId;
        // Traced for row 1: own is 基础, the first in the list, so index 1 is expected first and 主体
        // is offered first. For an item in 主体, 基础 is offered first.
        key(Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(offered, (QStringList{"基础", "主体"}));
        // Offered first: a 部位 the item is not in already.
        QCOMPARE(offeredFirst, sections.at(sections.constFirst().id == own ? 1 : 0).name);
    } else if (step == QLatin1String("copyTo")) {
        // Every project's 部位 are offered, in the form "project / 部位", including the ones of the
        // project the item is in.
        key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(offered, (QStringList{"幸福小区 / 基础", "幸福小区 / 主体", "二期 / 未分部位"}));
    } else if (step == QLatin1String("addLine")) {
        key(Qt::Key_N, Qt::ControlModifier);
    } else if (step == QLatin1String("delete")) {
        key(Qt::Key_Delete);
    } else if (step == QLatin1String("newSection")) {
        click("newSectionButton");
    } else if (step == QLatin1String("renameSection")) {
        click("renameSectionButton");
    } else if (step == QLatin1String("removeSection")) {
        click("removeSectionButton");
    } else if (step == QLatin1String("newProject")) {
        click("newProjectButton");
    } else if (step == QLatin1String("renameProject")) {
        click("renameProjectButton");
    } else {
        QFAIL(qPrintable(step));
    }
}

void TestSheetSectionWindow::everyChangeIsUndoneAndRedone()
{
    QFETCH(QString, step);
    QFETCH(int, row);
    QFETCH(QString, chosen);
    QFETCH(QString, answer);
    QFETCH(QStringList, after);
    QFETCH(QString, action);
    QFETCH(bool, ctrlY);

    buildSites();
    openWindow();
    chooseSection(chosen);
    // Captured after chooseSection, so undoing the step must give back this receiving 部位 too, not
    // only the rows.
    const QStringList before = storeState(m_store.data());

    act(step, row, answer);
    // QVERIFY and QFAIL inside act end only act, so the test checks for a failure here itself and
    // stops.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(storeOutline(m_store.data()), after);
    VERIFY_WINDOW();
    const QStringList done = storeState(m_store.data());

    // The status message names the step as the history recorded it and points at Ctrl+Shift+Z to
    // redo it.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(storeState(m_store.data()), before);
    QCOMPARE(status()->text(), QStringLiteral("已撤销：%1。按 Ctrl+Shift+Z 可重做。").arg(action));
    VERIFY_WINDOW();

    // Rows alternate between Ctrl+Y and Ctrl+Shift+Z, so both redo keys are covered over the
    // table.
    if (ctrlY)
        key(Qt::Key_Y, Qt::ControlModifier);
    else
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(storeState(m_store.data()), done);
    QCOMPARE(status()->text(), QStringLiteral("已重做：%1。").arg(action));
    VERIFY_WINDOW();

    // Only a 部位's deletion asks first.
    QCOMPARE(m_boxes->seen().size(), step == QLatin1String("removeSection") ? 1 : 0);
}

// Undo after this copy or another has changed the project since: nothing
// hidden or lost, a step that cannot be applied set aside with the reason
// and the older ones still undone, and the selection on what the undo
// touched. Rows of the window at the start: 0 基础, 1-3 甲, 4-7 乙, 8 主体,
// 9-11 丙.
void TestSheetSectionWindow::undoMeetsLaterChanges_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("said");
    const QStringList twoUndone{"已撤销：移动 1 项到“主体”。按 Ctrl+Shift+Z 可重做。",
                                "已撤销：修改备注。按 Ctrl+Shift+Z 可重做。"};
    QTest::newRow("its 部位 moved up here")
        << "here" << QStringList{"已撤销：上移部位。按 Ctrl+Shift+Z 可重做。"} + twoUndone;
    QTest::newRow("its 部位 moved up by another copy") << "other" << twoUndone;
    QTest::newRow("its old 部位 deleted by another copy")
        << "deleted"
        << QStringList{"无法撤销“移动 1 项到“主体””：这个部位已被删除。这一步已略过，"
                       "可继续撤销更早的操作。",
                       "已撤销：修改备注。按 Ctrl+Shift+Z 可重做。"};
}

void TestSheetSectionWindow::undoMeetsLaterChanges()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, said);
    buildSites();
    // An item without a 备注, whose first one is taken back last.
    const qint64 plain = m_store->addItem(pipeCalculation(QStringLiteral("7")), m_base, QString());
    QVERIFY(plain);
    openWindow();
    chooseSection(QStringLiteral("主体"));
    const QStringList before = storeOutline(m_store.data());
    const int plainRow = firstLineOf(QStringLiteral("管道刷油绝热"));
    QVERIFY(plainRow > 0);
    // Two steps build up the history: first the 备注 丁 is typed, then the item is moved to 主体. Undo
    // takes them back in reverse order.
    act(QStringLiteral("remark"), plainRow, QStringLiteral("丁"));
    act(QStringLiteral("moveTo"), firstLineOf(QStringLiteral("丁")), QStringLiteral("主体"));
    // "here" moves 主体 up in this window, adding a third step to undo. The other cases change the
    // database through a second store, and this copy's history does not see that change.
    if (meanwhile == "here") {
        click("sectionUpButton");
    } else {
        m_other.reset(new SheetStore(databasePath()));
        m_other->open();
        if (meanwhile == "other")
            QVERIFY(m_other->moveSection(m_main, 0));
        else
            QVERIFY(m_other->removeSection(m_base));
        // Re-activating the window is what makes it read the changes the other copy wrote, before
        // the first undo is pressed.
        activate(); // the window reads what the other copy wrote
    }
    // Each Ctrl+Z must report exactly the expected line, in order. In the deleted case the move is
    // skipped with its reason, and the next Ctrl+Z still undoes the 备注.
    for (const QString &line : said) {
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(status()->text(), line);
        VERIFY_WINDOW();
    }
    // Every row of the project is shown, in one place each.
    QCOMPARE(m_store->rows(m_site).size(), m_store->shownRowCount(m_site));
    if (meanwhile == "deleted") {
        // The skipped move leaves the item in 主体, while the 备注 undo still cleared 丁 from it.
        QCOMPARE(m_store->item(plain).remark, QString());
        return;
    }
    // Back where it was in its 部位; another copy's 部位 move stays.
    QCOMPARE(before.at(0), QStringLiteral("幸福小区：基础[甲×3 乙×4 管道刷油绝热×3] 主体[丙×3]"));
    QCOMPARE(storeOutline(m_store.data()).at(0),
             meanwhile == "here"
                 ? before.at(0)
                 : QStringLiteral("幸福小区：主体[丙×3] 基础[甲×3 乙×4 管道刷油绝热×3]"));
    // The undo of the move left the item selected where it went back to.
    const QModelIndexList rows = m_window->table()->selectionModel()->selectedRows();
    QVERIFY(!rows.isEmpty());
    for (const QModelIndex &index : rows)
        QCOMPARE(m_window->model()->rows().at(index.row()).itemId, plain);
}

void TestSheetSectionWindow::filterNarrowsTheDetail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // Only the second result row of 乙 mentions 桩体积. Its 部位 line is kept so the row is still seen
    // under 基础.
    QTest::newRow("item") << "桩体积" << QStringList{"部位：基础", "2(2) 乙"};
    QTest::newRow("section") << "主体"
                             << QStringList{"部位：主体", "3(1) 丙", "3(2) 丙", "3(3) 丙"};
    QTest::newRow("section with blanks around")
        << "  主体 " << QStringList{"部位：主体", "3(1) 丙", "3(2) 丙", "3(3) 丙"};
    QTest::newRow("remark") << "乙"
                            << QStringList{"部位：基础", "2(1) 乙", "2(2) 乙", "2(3) 乙",
                                           "2(4) 乙"};
    // Matches the figures typed into a calculation: only 丙 was made with 50, and all three of its
    // rows are kept.
    QTest::newRow("figures put in")
        << "×50" << QStringList{"部位：主体", "3(1) 丙", "3(2) 丙", "3(3) 丙"};
    QTest::newRow("symbols in two sections")
        << "π×D×L" << QStringList{"部位：基础", "1(1) 甲", "部位：主体", "3(1) 丙"};
    // "v = n" typed in lower case matches two of 乙's rows, 2(2) and 2(4).
    QTest::newRow("letters in the other case")
        << "v = n" << QStringList{"部位：基础", "2(2) 乙", "2(4) 乙"};
    QTest::newRow("nothing") << "钢筋" << QStringList();
}

void TestSheetSectionWindow::filterNarrowsTheDetail()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    buildSites();
    openWindow();
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
    QVERIFY(field);
    typeInto(field, text);
    // The filter ignores the blanks around the text. "  主体 " gives the same rows as "主体".
    QTRY_COMPARE(filter()->text(), text.trimmed());
    QCOMPARE(shownRows(m_window->table(), m_window->model()), shown);
}

void TestSheetSectionWindow::clearedFilterShowsAll()
{
    buildSites();
    openWindow();
    const QStringList all = shownRows(m_window->table(), m_window->model());
    QCOMPARE(all.size(), m_window->model()->rowCount());
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
    typeInto(field, QStringLiteral("丙"));
    QTRY_COMPARE(filter()->text(), QStringLiteral("丙"));
    QCOMPARE(shownRows(m_window->table(), m_window->model()),
             (QStringList{"部位：主体", "3(1) 丙", "3(2) 丙", "3(3) 丙"}));
    // One Backspace removes the single character 丙. An empty filter must bring back exactly the
    // rows that showed before typing.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTRY_COMPARE(filter()->text(), QString());
    QCOMPARE(shownRows(m_window->table(), m_window->model()), all);
}

// Ctrl+A selects the rows the filter hides too; Delete and Ctrl+C act on
// the rows in view only.
void TestSheetSectionWindow::actionsTakeOnlyWhatTheFilterShows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<int>("linesCopied");
    // Delete removes 丙's three rows and copies nothing. Ctrl+C removes nothing and copies four
    // lines.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << -3 << 0;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << 0 << 4;
}

void TestSheetSectionWindow::actionsTakeOnlyWhatTheFilterShows()
{
    QFETCH(int, key);
    QFETCH(int, rowsLeft);
    QFETCH(int, linesCopied);
    buildSites();
    openWindow();
    // rows() with no argument reads the current project, 幸福小区, which holds 12 rows across its
    // three items.
    const int before = m_store->rows().size();
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
    typeInto(field, QStringLiteral("丙"));
    QTRY_COMPARE(filter()->text(), QStringLiteral("丙"));
    QGuiApplication::clipboard()->clear();
    m_window->table()->setFocus();
    // Ctrl+A selects every row, including the ones the filter hides. The following key must still
    // act only on the rows left in view.
    QTest::keyClick(m_window->table(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window->table(), Qt::Key(key),
                    key == Qt::Key_C ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(m_store->rows().size(), before + rowsLeft);
    const QString copied = QGuiApplication::clipboard()->text();
    // An empty clipboard counts as zero lines. Otherwise the trimmed text is split on newlines.
    QCOMPARE(copied.isEmpty() ? 0 : copied.trimmed().split(QLatin1Char('\n')).size(),
             linesCopied); // the header line and the three rows of 丙
}

void TestSheetSectionWindow::laterRowsObeyTheFilter_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("matching, last section")
        << "主体"
        << "pile" << QStringList{"部位：基础", "2(2) 乙", "部位：主体", "4(2) 矩形桩"};
    QTest::newRow("matching, first section")
        << "基础"
        << "pile" << QStringList{"部位：基础", "2(2) 乙", "3(2) 矩形桩"};
    QTest::newRow("not matching, last section") << "主体"
                                                << "pipe" << QStringList{"部位：基础", "2(2) 乙"};
    QTest::newRow("not matching, first section") << "基础"
                                                 << "pipe" << QStringList{"部位：基础", "2(2) 乙"};
}

void TestSheetSectionWindow::laterRowsObeyTheFilter()
{
    QFETCH(QString, chosen);
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);

    buildSites();
    openWindow();
    chooseSection(chosen);
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
    // With 桩体积 in the filter, only 乙's row 2(2) and 基础's line are in view before the append.
    typeInto(field, QStringLiteral("桩体积"));
    QTRY_COMPARE(filter()->text(), QStringLiteral("桩体积"));
    QCOMPARE(shownRows(m_window->table(), m_window->model()),
             (QStringList{"部位：基础", "2(2) 乙"}));
    // A pile has a 桩体积 row and so matches the filter; a pipe has none. The new item goes to the 部位
    // chosen above.
    QVERIFY(m_store->append(kind == QLatin1String("pile") ? pileCalculation(QStringLiteral("7"))
                                                          : pipeCalculation(QStringLiteral("7"))));
    // Traced for a pile going to 基础: it becomes item 3, after 乙, so its matching row is 3(2), and
    // 主体's line stays hidden because 丙 does not match.
    QCOMPARE(shownRows(m_window->table(), m_window->model()), shown);
}

void TestSheetSectionWindow::filterFollowsAMove_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("shown");

    const QStringList third{"3(1) 丙", "3(2) 丙", "3(3) 丙"};
    const QStringList second{"2(1) 丙", "2(2) 丙", "2(3) 丙"};
    QTest::newRow("the match to the first section") << "丙"
                                                    << "基础" << QStringList{"部位：基础"} + third;
    QTest::newRow("an item above the match to its section")
        << "乙"
        << "主体" << QStringList{"部位：主体"} + second;
    QTest::newRow("the first item to the last section")
        << "甲"
        << "主体" << QStringList{"部位：主体"} + second;
}

// Rows read again from a moved item on keep to the filter, their 部位's
// line shown while one of its items is.
void TestSheetSectionWindow::filterFollowsAMove()
{
    QFETCH(QString, moved);
    QFETCH(QString, to);
    QFETCH(QStringList, shown);

    buildSites();
    openWindow();
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
    typeInto(field, QStringLiteral("丙"));
    QTRY_COMPARE(filter()->text(), QStringLiteral("丙"));
    // The item id is read from the model row, then the store is asked directly to move it, without
    // any window action.
    const qint64 item = m_window->model()->rows().at(firstLineOf(moved)).itemId;
    QVERIFY(m_store->moveItems({item}, to == QStringLiteral("基础") ? m_base : m_main));
    // The model reads the moved rows again. finishLoading returning true means that reading
    // completed.
    QVERIFY(m_window->model()->finishLoading());
    QCOMPARE(shownRows(m_window->table(), m_window->model()), shown);
    // The filter's count covers item rows only. The expected list has exactly one 部位 line, so it
    // is one less than the list's length.
    QCOMPARE(filter()->shownRows(), shown.size() - 1);
}

void TestSheetSectionWindow::menuFollowsTheSelection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("withoutSelection");
    QTest::addColumn<bool>("withSelection");

    // Each row gives an action's object name, its shortcut as portable text, and whether it is
    // enabled with nothing selected and with a row selected.
    QTest::newRow("edit") << "sheetEditAction"
                          << "Return" << false << true;
    QTest::newRow("add line") << "sheetAddLineAction"
                              << "Ctrl+N" << true << true;
    QTest::newRow("copy") << "sheetCopyAction"
                          << "Ctrl+C" << false << true;
    QTest::newRow("delete") << "sheetDeleteAction"
                            << "Del" << false << true;
    QTest::newRow("up") << "sheetUpAction"
                        << "Ctrl+Up" << false << true;
    QTest::newRow("down") << "sheetDownAction"
                          << "Ctrl+Down" << false << true;
    QTest::newRow("move to") << "sheetMoveToAction"
                             << "Ctrl+M" << false << true;
    QTest::newRow("copy to") << "sheetCopyToAction"
                             << "Ctrl+Shift+C" << false << true;
    // Nothing done yet: nothing to undo or redo either way.
    QTest::newRow("undo") << "sheetUndoAction"
                          << "Ctrl+Z" << false << false;
    QTest::newRow("redo") << "sheetRedoAction"
                          << "Ctrl+Shift+Z" << false << false;
}

void TestSheetSectionWindow::menuFollowsTheSelection()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(bool, withoutSelection);
    QFETCH(bool, withSelection);

    buildSites();
    openWindow();
    auto *items = m_window->findChild<SheetItemMenu *>();
    QVERIFY(items);
    QAction *action = nullptr;
    for (QAction *candidate : items->menu()->actions()) {
        if (candidate->objectName() == name)
            action = candidate;
    }
    QVERIFY2(action, qPrintable(name));
    // The shortcut read back must match the one in the table and be shown in the context menu
    // beside the action.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), keys);
    QVERIFY(action->isShortcutVisibleInContextMenu());

    m_window->table()->clearSelection();
    QCOMPARE(action->isEnabled(), withoutSelection);
    // Row 5 is one of 乙's rows, never a 部位 line, so a selection here counts as a selected item.
    selectRows(m_window->table(), {5});
    QCOMPARE(action->isEnabled(), withSelection);
    m_window->table()->clearSelection();
    QCOMPARE(action->isEnabled(), withoutSelection);
}

void TestSheetSectionWindow::menuOpensOnRightClick()
{
    buildSites();
    openWindow();
    auto *items = m_window->findChild<SheetItemMenu *>();
    QTableView *table = m_window->table();
    // Row 9 is 丙's first row. The right-click goes to the viewport at the centre of its Project
    // cell, with the matching global position.
    const QPoint at = table->visualRect(m_window->model()->index(9, SheetRow::Project)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &event);
    QTRY_VERIFY(items->menu()->isVisible());
    // Hidden straight away, so the open menu does not stay up into the steps that follow.
    items->menu()->hide();
}

void TestSheetSectionWindow::typedLineIsChangedInPlace_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("double-click") << false;
    QTest::newRow("Return") << true;
}

void TestSheetSectionWindow::typedLineIsChangedInPlace()
{
    QFETCH(bool, byKey);

    buildSites();
    openWindow();
    chooseSection(QStringLiteral("基础"));
    SheetTypedLines::setRun([](TypedLineDialog *dialog) {
        fillTypedLine(dialog, QStringLiteral("垫层"), QStringLiteral("m³"),
                      QStringLiteral("3.6×2.4×0.12"));
        return acceptDialog(dialog);
    });
    // With 基础 receiving, Ctrl+N makes the typed line item 3 at the end of 基础, and 丙 becomes 4.
    key(Qt::Key_N, Qt::ControlModifier);
    const QStringList added{"部位：基础", "1 甲", "2 乙", "3 垫层", "部位：主体", "4 丙"};
    QCOMPARE(tableOutline(m_window->model()), added);
    int row = rowOf(QStringLiteral("垫层"));
    const qint64 itemId = m_window->model()->rows().at(row).itemId;
    // The product 3.6 × 2.4 × 0.12 is 1.0368, shown with two decimals as 1.04.
    QCOMPARE(m_window->model()->rows().at(row).quantity, QStringLiteral("1.04"));

    QStringList prefilled;
    // The second hook records what the edit dialog opens with (title, name, unit and formula)
    // before changing only the formula and accepting.
    SheetTypedLines::setRun([&prefilled](TypedLineDialog *dialog) {
        prefilled << dialog->windowTitle()
                  << dialog->findChild<QLineEdit *>(QStringLiteral("typedLineName"))->text()
                  << dialog->findChild<QComboBox *>(QStringLiteral("typedLineUnit"))->currentText()
                  << dialog->findChild<QLineEdit *>(QStringLiteral("typedLineFormula"))->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("typedLineFormula"))
            ->setText(QStringLiteral("3.6×2.4×0.15"));
        return acceptDialog(dialog);
    });
    QTableView *table = m_window->table();
    const QModelIndex cell = m_window->model()->index(row, SheetRow::Formula);
    table->scrollTo(cell);
    // By key: select the line, make its Formula cell current, then press Return. By mouse: a click
    // followed by a double-click on that cell.
    if (byKey) {
        selectRows(table, {row});
        table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        key(Qt::Key_Return);
    } else {
        activate();
        // A double-click starts with a click, as from a mouse.
        const QPoint at = table->visualRect(cell).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The dialog must open titled 修改行 and prefilled with the line's current values, not blank as
    // for a new line.
    QCOMPARE(prefilled, (QStringList{"修改行", "垫层", "m³", "3.6×2.4×0.12"}));
    QCOMPARE(tableOutline(m_window->model()), added);
    row = rowOf(QStringLiteral("垫层"));
    QVERIFY(row >= 0);
    const SheetRow changed = m_window->model()->rows().at(row);
    // Changed in place: the same item id, still number 3(1) and still in 基础. The new formula, 3.6
    // × 2.4 × 0.15 = 1.296, is shown as 1.30.
    QCOMPARE(changed.itemId, itemId);
    QCOMPARE(changed.number(), QStringLiteral("3(1)"));
    QCOMPARE(changed.quantity, QStringLiteral("1.30"));
    QCOMPARE(changed.formula, QStringLiteral("3.6×2.4×0.15"));
    QCOMPARE(changed.sectionId, m_base);
    VERIFY_WINDOW();

    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(status()->text(), QStringLiteral("已撤销：修改行“垫层”。按 Ctrl+Shift+Z 可重做。"));
    QCOMPARE(tableOutline(m_window->model()), added);
    row = rowOf(QStringLiteral("垫层"));
    QVERIFY(row >= 0);
    QCOMPARE(m_window->model()->rows().at(row).number(), QStringLiteral("3(1)"));
    QCOMPARE(m_window->model()->rows().at(row).quantity, QStringLiteral("1.04"));
    // The stored item's first result must also be back at 1.04, not only the row the model shows.
    QCOMPARE(m_store->item(itemId).results.value(0).text, QStringLiteral("1.04"));
    VERIFY_WINDOW();
}

void TestSheetSectionWindow::anotherCopyAddsToItsSection_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("withOwn");

    QTest::newRow("first section")
        << "基础" << QStringList{"部位：基础", "1 甲", "2 乙", "3 矩形桩", "部位：主体", "4 丙"}
        << QStringList{"部位：基础", "1 甲", "2 乙",          "3 矩形桩",
                       "部位：主体", "4 丙", "5 管道刷油绝热"};
    QTest::newRow("last section") << "主体" << QStringList{"部位：基础", "1 甲", "2 乙",
                                                           "部位：主体", "3 丙", "4 矩形桩"}
                                  << QStringList{"部位：基础",    "1 甲", "2 乙",
                                                 "部位：主体",    "3 丙", "4 矩形桩",
                                                 "5 管道刷油绝热"};
    QTest::newRow("section made there")
        << "三层"
        << QStringList{"部位：基础", "1 甲", "2 乙", "部位：主体", "3 丙", "部位：三层", "4 矩形桩"}
        << QStringList{"部位：基础", "1 甲",           "2 乙",       "部位：主体",
                       "3 丙",       "4 管道刷油绝热", "部位：三层", "5 矩形桩"};
}

void TestSheetSectionWindow::anotherCopyAddsToItsSection()
{
    QFETCH(QString, section);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, withOwn);

    buildSites();
    // The second store opens the same database file. Its current project turns out to be 幸福小区, as
    // the comparison just after checks.
    m_other.reset(new SheetStore(databasePath()));
    m_other->open();
    openWindow();
    QCOMPARE(m_other->currentProject(), m_site);
    qint64 target = 0;
    for (const SheetSection &known : m_other->sections(m_site)) {
        if (known.name == section)
            target = known.id;
    }
    // A 部位 the other copy does not know yet is created there, after 主体, in the 三层 case.
    if (target == 0)
        target = m_other->createSection(m_site, section);
    QVERIFY(m_other->setCurrentSection(target));
    QVERIFY(m_other->append(pileCalculation(QStringLiteral("9"))));

    // refreshIfChanged is called directly so the window reads the other copy's pile without
    // waiting to be activated.
    m_window->refreshIfChanged();
    QCOMPARE(tableOutline(m_window->model()), shown);
    VERIFY_WINDOW();
    // This copy's own choice stands.
    QCOMPARE(m_store->currentSection(), m_main);
    // This copy's own append still goes to 主体, after the pile the other copy added when that pile
    // is in 主体.
    QVERIFY(m_store->append(pipeCalculation(QStringLiteral("30"))));
    QCOMPARE(tableOutline(m_window->model()), withOwn);
    VERIFY_WINDOW();
}

void TestSheetSectionWindow::subtotalsFollowTheDetail_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("outline");

    // A 部位 of one pipe or one pile has no 小计: each would repeat its row.
    const QStringList pipe;
    const QStringList pile;
    // The 小计 lines two pipes in one 部位 are expected to give, once per pipe result, printed as "小计
    // 项目 工程量".
    const QStringList twoPipes{"小计 管道刷油绝热 管道外表面积 137.61",
                               "小计 管道刷油绝热 绝热层外表面积 208.60",
                               "小计 管道刷油绝热 绝热层体积 8.79"};
    // pipe and pile are empty lists. Adding them keeps each expected outline readable where a
    // single item leaves its 部位 without a 小计.
    const QStringList base = QStringList{"部位：基础", "1 甲", "2 乙"} + pipe + pile;
    QTest::newRow("under each section") << "" << base + QStringList{"部位：主体", "3 丙"} + pipe;
    QTest::newRow("an item added to the last section")
        << "add pipe to 主体"
        << base + QStringList{"部位：主体", "3 丙", "4 管道刷油绝热"} + twoPipes;
    QTest::newRow("an item added to an earlier section")
        << "add pipe to 基础"
        << QStringList{"部位：基础", "1 甲", "2 乙", "3 管道刷油绝热"} + twoPipes + pile +
               QStringList{"部位：主体", "4 丙"} + pipe;
    QTest::newRow("a new section after the last")
        << "add pile to 三层"
        << base + QStringList{"部位：主体", "3 丙"} + pipe + QStringList{"部位：三层", "4 矩形桩"} +
               pile;
    QTest::newRow("an item moved to the last section")
        << "move 甲 to 主体"
        << QStringList{"部位：基础", "1 乙"} + pile + QStringList{"部位：主体", "2 丙", "3 甲"} +
               twoPipes;
    QTest::newRow("an item moved into the first section")
        << "move 丙 to 基础"
        << QStringList{"部位：基础", "1 甲", "2 乙", "3 丙"} + twoPipes + pile +
               QStringList{"部位：主体"};
    QTest::newRow("filtered: no subtotal")
        << "filter 丙" << QStringList{"部位：主体", "3(1) 丙", "3(2) 丙", "3(3) 丙"};
    QTest::newRow("switched off") << "switch off"
                                  << QStringList{"部位：基础", "1 甲", "2 乙", "部位：主体",
                                                 "3 丙"};
}

void TestSheetSectionWindow::subtotalsFollowTheDetail()
{
    QFETCH(QString, step);
    QFETCH(QStringList, outline);

    buildSites();
    openWindow();
    auto *subtotals = m_window->findChild<QCheckBox *>(QStringLiteral("sheetSubtotals"));
    QVERIFY(subtotals);
    // 小计 start switched off, and one click turns them on before the step. The click is saved in
    // the setting checked at the end.
    QVERIFY(!subtotals->isChecked());
    subtotals->click();
    QVERIFY(m_window->model()->finishLoading());
    // Each step is split into words: the verb, then a kind or an item, the word "to", then a 部位.
    // "add pipe to 主体" gives words 0, 1 and 3 as add, pipe and 主体.
    const QStringList words = step.split(QLatin1Char(' '));
    if (words.value(0) == QLatin1String("add")) {
        // Any 部位 name other than 基础 maps to 主体. For 三层, a new 部位 is created after the others and
        // used instead.
        qint64 section = words.value(3) == QStringLiteral("基础") ? m_base : m_main;
        if (words.value(3) == QStringLiteral("三层"))
            section = m_store->createSection(m_site, words.value(3));
        QVERIFY(m_store->addItem(words.value(1) == QLatin1String("pipe") ? pipeCalculation()
                                                                         : pileCalculation(),
                                 section) != 0);
    } else if (words.value(0) == QLatin1String("move")) {
        const int line = firstLineOf(words.value(1));
        QVERIFY(line >= 0);
        const qint64 item = m_window->model()->rows().at(line).itemId;
        QVERIFY(
            m_store->moveItems({item}, words.value(3) == QStringLiteral("基础") ? m_base : m_main));
    } else if (words.value(0) == QLatin1String("filter")) {
        auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
        typeInto(field, words.value(1));
        // With a filter typed, the comparison uses the rows in view, and the test stops. No 小计 row
        // may be among them.
        QTRY_COMPARE(filter()->text(), words.value(1));
        QCOMPARE(shownRows(m_window->table(), m_window->model()), outline);
        return;
    } else if (step == QLatin1String("switch off")) {
        subtotals->click();
    }
    QVERIFY(m_window->model()->finishLoading());
    QCOMPARE(subtotalOutline(m_window->model()), outline);
    // Every 小计 is in view, one cell per column; the choice is kept.
    for (int r = 0; r < m_window->model()->rowCount(); ++r) {
        QVERIFY(!m_window->table()->isRowHidden(r));
        if (m_window->model()->rows().at(r).subtotal)
            QCOMPARE(m_window->table()->columnSpan(r, 0), 1);
    }
    // The checkbox's final state is kept in the store as "1" or "0", whichever state the step left
    // it in.
    QCOMPARE(m_store->setting(QStringLiteral("show-subtotals")),
             QByteArray(subtotals->isChecked() ? "1" : "0"));
}

void TestSheetSectionWindow::summaryTotalsBySection_data()
{
    QTest::addColumn<bool>("bySection");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("by item") << false
                             << QStringList{"|管道刷油绝热 管道外表面积|137.61|2",
                                            "|管道刷油绝热 绝热层外表面积|208.60|2",
                                            "|管道刷油绝热 绝热层体积|8.79|2",
                                            "|矩形桩 桩长度|21.00|1",
                                            "|矩形桩 桩体积|6.30|1",
                                            "|矩形桩 土方体积|6.30|1"};
    QTest::newRow("by section") << true
                                << QStringList{"基础|管道刷油绝热 管道外表面积|68.80|1",
                                               "|管道刷油绝热 绝热层外表面积|104.30|1",
                                               "|管道刷油绝热 绝热层体积|4.39|1",
                                               "|矩形桩 桩长度|21.00|1",
                                               "|矩形桩 桩体积|6.30|1",
                                               "|矩形桩 土方体积|6.30|1",
                                               "主体|管道刷油绝热 管道外表面积|68.80|1",
                                               "|管道刷油绝热 绝热层外表面积|104.30|1",
                                               "|管道刷油绝热 绝热层体积|4.39|1"};
}

// The 汇总 leaves out what a bill does not add up, over the project or
// within each 部位; the store's own 汇总 agrees.
void TestSheetSectionWindow::summaryTotalsBySection()
{
    QFETCH(bool, bySection);
    QFETCH(QStringList, lines);

    buildSites();
    openWindow();
    // The 汇总 tab is brought to the front before its grouping is changed.
    m_window->tabs()->setCurrentWidget(m_window->summary());
    auto *grouping = m_window->summary()->findChild<QComboBox *>(QStringLiteral("summaryGrouping"));
    QVERIFY(grouping);
    // Index 1 groups by 部位 and index 0 by item. The 部位 column is shown only when grouping by 部位.
    grouping->setCurrentIndex(bySection ? 1 : 0);
    QCOMPARE(m_window->summary()->bySection(), bySection);
    QCOMPARE(m_window->summary()->table()->isColumnHidden(SheetSummaryModel::Section), !bySection);
    const SheetSummaryModel *summary = m_window->summary()->model();
    QStringList shown;
    for (int r = 0; r < summary->rowCount(); ++r) {
        QStringList cells;
        for (int column = 0; column < SheetSummaryModel::ColumnCount; ++column) {
            // The Unit column is skipped. Each line reads 部位|项目 and result|total|row count, with
            // the 部位 cell empty when grouping by item and on the later lines of each 部位.
            if (column != SheetSummaryModel::Unit)
                cells << summary->index(r, column).data().toString();
        }
        shown << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(shown, lines);
    // Only the grouping by item is compared with the store's own totals, which carry no 部位.
    if (bySection)
        return;
    QStringList fromStore;
    // Each store total is printed in the same "|project|total|rows" form, using totalText for the
    // total, so it must match the view line for line.
    for (const SheetTotal &total : m_store->totals(m_site))
        fromStore << QStringLiteral("|%1|%2|%3")
                         .arg(total.project, totalText(total.total))
                         .arg(total.rowCount);
    QCOMPARE(fromStore, lines);
}

void TestSheetSectionWindow::dropMovesItems_data()
{
    QTest::addColumn<QStringList>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("outline");

    const QString unchanged = QStringLiteral("幸福小区：基础[甲×3 乙×4] 主体[丙×3]");
    // Dropped onto 基础's line, with no row, 丙 goes to the start of 基础 and 主体 is left empty.
    QTest::newRow("onto a section's line: its start") << QStringList{"丙"} << "onto 基础"
                                                      << "幸福小区：基础[丙×3 甲×3 乙×4] 主体[]";
    QTest::newRow("between two items") << QStringList{"丙"} << "before 乙"
                                       << "幸福小区：基础[甲×3 丙×3 乙×4] 主体[]";
    // Dropped on 乙's second row, 甲 goes after 乙, not into the middle of its rows.
    QTest::newRow("among an item's rows: after it") << QStringList{"甲"} << "inside 乙"
                                                    << "幸福小区：基础[乙×4 甲×3] 主体[丙×3]";
    QTest::newRow("just above a section's line: end of the one above")
        << QStringList{"丙"} << "above 主体"
        << "幸福小区：基础[甲×3 乙×4 丙×3] 主体[]";
    // Row -1 with no parent is a drop below the last line, so 甲 goes to the end of the last 部位,
    // 主体.
    QTest::newRow("below the last line") << QStringList{"甲"} << "end"
                                         << "幸福小区：基础[乙×4] 主体[丙×3 甲×3]";
    QTest::newRow("two items onto another section") << QStringList{"乙", "甲"} << "onto 主体"
                                                    << "幸福小区：基础[] 主体[甲×3 乙×4 丙×3]";
    QTest::newRow("onto an empty section's line, between two")
        << QStringList{"甲"} << "onto 地下室"
        << "幸福小区：基础[乙×4] 地下室[甲×3] 主体[丙×3]";
    // 乙 dropped just before itself changes nothing. The test then returns before checking for a
    // status message or undo.
    QTest::newRow("onto itself") << QStringList{"乙"} << "before 乙" << unchanged;
    // The same MIME type carrying a different payload must be refused by canDropMimeData, and it
    // must leave the project unchanged.
    QTest::newRow("from another table") << QStringList{"甲"} << "foreign" << unchanged;
}

// What a drag and drop asks of the model, as the view asks it; the move is
// one step of the history.
void TestSheetSectionWindow::dropMovesItems()
{
    QFETCH(QStringList, dragged);
    QFETCH(QString, target);
    QFETCH(QString, outline);

    buildSites();
    // An empty 部位 shows its line to drop onto.
    if (target.endsWith(QStringLiteral("地下室")))
        QVERIFY(m_store->createSection(m_site, QStringLiteral("地下室"), m_base) != 0);
    openWindow();
    // Only 幸福小区's line of the outline is kept, since a drop never touches 二期.
    const QString before = storeOutline(m_store.data()).constFirst();
    SheetTableModel *model = m_window->model();
    QModelIndexList picked;
    for (const QString &item : dragged) {
        // Every column of each dragged item's first row is picked, as a view hands over a whole
        // selected row.
        for (int column = 0; column < SheetRow::ColumnCount; ++column)
            picked << model->index(firstLineOf(item), column);
    }
    QScopedPointer<QMimeData> data(model->mimeData(picked));
    const QStringList words = target.split(QLatin1Char(' '));
    int row = -1;
    QModelIndex parent;
    // "onto" sets a parent index at the 部位 line with row -1. "before" drops at the item's first
    // row, "inside" at its second row, and "above" at the 部位 line's row. "end" leaves both unset.
    if (words.at(0) == QLatin1String("onto"))
        parent = model->index(sectionLineOf(words.at(1)), 0);
    else if (words.at(0) == QLatin1String("before"))
        row = firstLineOf(words.at(1));
    else if (words.at(0) == QLatin1String("inside"))
        row = firstLineOf(words.at(1)) + 1;
    else if (words.at(0) == QLatin1String("above"))
        row = sectionLineOf(words.at(1));
    else if (words.at(0) == QLatin1String("foreign"))
        data->setData(model->mimeTypes().constFirst(), "1:2 1");
    QVERIFY(row >= -1 && (words.at(0) != QLatin1String("onto") || parent.isValid()));
    // This asks the same question the view asks while dragging. Every target here is accepted
    // except the foreign payload.
    const bool accepted = model->canDropMimeData(data.data(), Qt::MoveAction, row, 0, parent);
    QCOMPARE(accepted, target != QLatin1String("foreign"));
    // The view takes nothing away itself: the store moves the items.
    QVERIFY(!model->dropMimeData(data.data(), Qt::MoveAction, row, 0, parent));
    // The store moves the items after dropMimeData returns false, and the QTRY waits for the
    // outline to settle.
    QTRY_COMPARE(storeOutline(m_store.data()).constFirst(), outline);
    // A short wait, then a second check, so that a later second move, or a move undone again,
    // would also be caught.
    QTest::qWait(20);
    QCOMPARE(storeOutline(m_store.data()).constFirst(), outline);
    VERIFY_WINDOW();
    if (outline == before)
        return;
    // A drop that changed something reports 已移动. Its undo, one Ctrl+Z, restores the outline and
    // names the step as a drag (拖动).
    QVERIFY(status()->text().contains(QStringLiteral("已移动")));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(storeOutline(m_store.data()).constFirst(), before);
    QVERIFY2(status()->text().contains(QStringLiteral("拖动")), qPrintable(status()->text()));
}

// QTEST_MAIN creates the application object the windows, timers and the clipboard need, then runs
// every private slot in order.
QTEST_MAIN(TestSheetSectionWindow)
#include "tst_sheetsectionwindow.moc"
