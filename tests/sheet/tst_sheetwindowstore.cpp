// The 计算书 window shows the store, not this process: rows other running
// copies write, projects, their totals and the names for the printout.

#include "modalcloser.h"
#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"
#include "sheetoutput.h"
#include "sheetprojectbar.h"
#include "sheetsummarymodel.h"
#include "sheetsummaryview.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"
#include "sheetwindowhelpers.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTabWidget>
#include <QtTest>

namespace {

// Item texts of the project selector in their order, for comparison with an expected project list.
QStringList projectNames(const QComboBox *selector)
{
    QStringList names;
    for (int i = 0; i < selector->count(); ++i)
        names << selector->itemText(i);
    return names;
}

// The rows behind the 汇总's lines.
int summedRowCounts(const QAbstractItemModel *summary)
{
    // Adds up each summary line's row count. The sum equals the detail's row count only when the
    // 汇总 covers exactly the rows the 明细 holds.
    int rows = 0;
    for (int r = 0; r < summary->rowCount(); ++r)
        rows += summary->index(r, SheetSummaryModel::RowCount).data().toInt();
    return rows;
}

// Zeroes two pages in the middle of a file that is open, in place, as a
// failing disk or a stray program would.
bool zeroPagesAt(const QString &path, double share)
{
    // Returns false if the file cannot be opened, the seek fails, fewer than two pages are written
    // or the flush fails.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The offset is share of the file size, rounded down to a multiple of 4096 so the damage
    // starts on a page boundary. Example: for 10,000,000 bytes and share 0.5, 5,000,000 / 4096
    // gives 1220, so writing starts at 4,997,120 and zeroes 8192 bytes.
    const qint64 page = 4096;
    return file.seek(qint64(file.size() * share) / page * page) &&
           file.write(QByteArray(2 * page, '\0')) == 2 * page && file.flush();
}

} // namespace

class TestSheetWindowStore : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void showsWhatAnotherCopyWrote_data();
    void showsWhatAnotherCopyWrote();
    void keepsSelectionAndScrollWhenReading();
    void clearDeletesExactlyTheRowsItNames();
    void projects_data();
    void projects();
    void currentProjectSurvivesARestart();
    void newCalculationsGoToTheCurrentProject();
    void summaryEqualsTheDetail();
    void largeProjectIsReadWithTheSummaryInView();
    void damageMetWhileOpenIsShown_data();
    void damageMetWhileOpenIsShown();
    void signatureNamesAreKept();
    void printPreviewShowsTheProject();

private:
    void openWindow();
    // Another window takes the focus and gives it back, as a user switching
    // between programs does.
    void refocus();
    // Looked up by object name on each call, so it follows whichever window m_window holds at the
    // time.
    QComboBox *selector() const
    {
        return m_window->findChild<QComboBox *>(QStringLiteral("projectSelector"));
    }

    QScopedPointer<SheetStore> m_store;
    // Open on the same database file as m_store. What it writes reaches the window only when the
    // window reads the store again.
    QScopedPointer<SheetStore> m_other; // another running copy
    // Built on m_store's pointer, so cleanup destroys it before either store.
    QScopedPointer<SheetWindow> m_window;
};

void TestSheetWindowStore::init()
{
    StoreTestCase::init();
    m_store.reset(new SheetStore(databasePath()));
    m_store->open();
    m_other.reset(new SheetStore(databasePath()));
    m_other->open();
}

void TestSheetWindowStore::cleanup()
{
    // The name asker is replaced by lambdas that capture locals by reference. Clearing it here
    // keeps such a lambda from outliving the test that made it.
    SheetProjectBar::setAskName(nullptr);
    m_window.reset();
    m_other.reset();
    m_store.reset();
    StoreTestCase::cleanup();
}

void TestSheetWindowStore::openWindow()
{
    m_window.reset(new SheetWindow(m_store.data(), QStringLiteral("桩基础")));
    m_window->show();
    // Activation, not just exposure, is awaited, because refocus and the key clicks need the
    // window to start out active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
}

void TestSheetWindowStore::refocus()
{
    // A throwaway top-level window takes the activation. Giving it back to m_window is what the
    // focus cases rely on to make the window read the store again.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.close();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
}

void TestSheetWindowStore::showsWhatAnotherCopyWrote_data()
{
    // Each row names the action after which rows written by the other copy must be in the window,
    // with no other prompt.
    QTest::addColumn<QString>("when");
    QTest::newRow("on focus") << "focus";
    QTest::newRow("before copying") << "copy";
    QTest::newRow("before clearing") << "clear";
    QTest::newRow("before exporting") << "export";
    QTest::newRow("on switching to the 汇总") << "summary";
}

void TestSheetWindowStore::showsWhatAnotherCopyWrote()
{
    QFETCH(QString, when);
    QVERIFY(m_store->append(pipeCalculation()));
    openWindow();
    QCOMPARE(m_window->model()->rowCount(), 3);
    QVERIFY(m_other->append(pileCalculation()));
    // The other copy's write alone does not change the window; it still shows the 3 pipe rows
    // until one of the actions below.
    QCOMPARE(m_window->model()->rowCount(), 3);

    if (when == QLatin1String("focus")) {
        refocus();
        // QTRY, because the reading follows the activation. 3 pipe rows plus 4 pile rows make 7.
        QTRY_COMPARE(m_window->model()->rowCount(), 7);
    } else if (when == QLatin1String("copy")) {
        selectRows(m_window->table(), {0});
        m_window->copySelection();
        QCOMPARE(m_window->model()->rowCount(), 7);
        // The clipboard holds row 0's formula from the pipe calculation, with * between its
        // factors.
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("3.1415926*0.219*100")));
    } else if (when == QLatin1String("summary")) {
        m_window->tabs()->setCurrentWidget(m_window->summary());
        QCOMPARE(m_window->model()->rowCount(), 7);
        QCOMPARE(summedRowCounts(m_window->summary()->table()->model()), 7);
    } else if (when == QLatin1String("export")) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.csv"));
        // Answers the save-file question with the temporary path. It is cleared right after, since
        // the lambda captures path by reference.
        SheetOutput::setSaveFileName([&path](QWidget *, const QString &, const QString &,
                                             const QString &, QString *) { return path; });
        m_window->exportSheet();
        SheetOutput::setSaveFileName(nullptr);
        // The exported bytes must equal a CSV made straight from the store's rows, so the export
        // covered all 7 rows, not the 3 shown before.
        QCOMPARE(fileBytes(path), SheetExport::csv(m_store->rows()));
        QCOMPARE(m_window->model()->rowCount(), 7);
    } else {
        QString question;
        // Cancelling keeps the rows. Only the question's text is checked, and it must count all 7
        // rows.
        answerNextBox(QStringLiteral("取消"), &question);
        m_window->clearSheet();
        QVERIFY2(question.contains(QStringLiteral("全部 7 行")), qPrintable(question));
    }
    // Numbered as the store numbers them.
    QStringList numbers;
    // Row numbers are taken from the store's own numbering, so the window must not number the rows
    // it read again any other way.
    for (const SheetRow &row : m_store->rows())
        numbers << row.number();
    QCOMPARE(column(m_window->model(), SheetRow::Number), numbers);
}

void TestSheetWindowStore::keepsSelectionAndScrollWhenReading()
{
    // 40 pipe calculations make 120 rows, enough for the table to scroll at 700 by 300.
    for (int i = 1; i <= 40; ++i)
        QVERIFY(m_store->append(pipeCalculation(QString::number(i))));
    openWindow();
    m_window->resize(700, 300);
    QTableView *table = m_window->table();
    table->scrollTo(table->model()->index(30, 0), QAbstractItemView::PositionAtTop);
    selectRows(table, {30, 32});
    // Rows are tracked by resultId, because reading the other copy's rows can change the index
    // each row sits at.
    const qint64 top = m_window->model()->rows().at(table->rowAt(0)).resultId;
    const qint64 first = m_window->model()->rows().at(30).resultId;
    const qint64 second = m_window->model()->rows().at(32).resultId;

    QVERIFY(m_other->append(pileCalculation()));
    refocus();
    // 120 rows plus the 4 the other copy adds.
    QTRY_COMPARE(m_window->model()->rowCount(), 124);
    QCOMPARE(m_window->model()->rows().at(table->rowAt(0)).resultId, top);
    QVector<qint64> selected;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        selected << m_window->model()->rows().at(index.row()).resultId;
    // selectedRows() gives no set order, so both lists are compared sorted.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (QVector<qint64>{first, second}));
}

// What another copy adds while the question is open is not deleted: 清空
// deletes the rows it counted, and Ctrl+Z brings exactly them back.
void TestSheetWindowStore::clearDeletesExactlyTheRowsItNames()
{
    QVERIFY(m_store->append(pipeCalculation()));
    QVERIFY(m_other->append(pileCalculation()));
    openWindow();
    QString question;
    bool added = false;
    // While the question is open, the other copy appends a pipe calculation of length 55. This
    // lands after the window counted its rows but before the user confirms.
    onNextModal<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        added = m_other->append(pipeCalculation(QStringLiteral("55")));
        clickButton(box, QStringLiteral("清空"));
    });
    button(m_window.data(), QStringLiteral("sheetClearButton"))->click();
    // 3 pipe rows plus 4 pile rows: the count was taken before the extra write.
    QVERIFY2(question.contains(QStringLiteral("全部 7 行")), qPrintable(question));
    QVERIFY(added);
    // The 7 counted rows are gone, and the three rows of the length-55 calculation remain.
    QTRY_COMPARE(m_store->rows().size(), 3);
    QCOMPARE(m_store->rows().at(0).formula, QStringLiteral("3.1415926×0.219×55"));
    // A window manager gives the window back its focus when the box closes.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    // Undo restores exactly the 7 deleted rows, which makes 10 with the 3 that were kept.
    QTest::keyClick(m_window->table(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(m_window->model()->rowCount(), 10);
    QCOMPARE(m_store->rows().size(), 10);
}

void TestSheetWindowStore::projects_data()
{
    // step picks which buttons are pressed. names is the expected selector list in order, and
    // current the expected current project.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("current");
    QTest::newRow("create") << "create" << QStringList{"未命名工程", "幸福小区"} << "幸福小区";
    QTest::newRow("rename") << "rename" << QStringList{"幸福小区 二期"} << "幸福小区 二期";
    QTest::newRow("remove") << "remove" << QStringList{"未命名工程"} << "未命名工程";
    QTest::newRow("remove and undo")
        << "undo" << QStringList{"未命名工程", "幸福小区"} << "未命名工程";
}

void TestSheetWindowStore::projects()
{
    QFETCH(QString, step);
    QFETCH(QStringList, names);
    QFETCH(QString, current);
    QVERIFY(m_store->append(pipeCalculation()));
    openWindow();
    // Each name question returns whatever answer holds at that moment, so the test can change it
    // between clicks.
    QString answer = QStringLiteral("幸福小区");
    SheetProjectBar::setAskName(
        [&answer](QWidget *, const QString &, const QString &, const QString &) { return answer; });
    auto click = [this](const char *name) {
        m_window->findChild<QPushButton *>(QLatin1String(name))->click();
    };
    if (step == QLatin1String("rename")) {
        // The spaces around the new name are trimmed, as the expected 幸福小区 二期 shows. Renaming acts
        // on the current project, 未命名工程, so it is the only name left.
        answer = QStringLiteral("  幸福小区 二期 ");
        click("renameProjectButton");
    } else {
        click("newProjectButton");
        // A new project becomes current and starts empty; the pile calculation then shows its 4
        // rows there.
        QCOMPARE(m_window->model()->rowCount(), 0);
        QVERIFY(m_store->append(pileCalculation()));
        QCOMPARE(m_window->model()->rowCount(), 4);
    }
    if (step == QLatin1String("remove") || step == QLatin1String("undo")) {
        QString question;
        answerNextBox(QStringLiteral("删除"), &question);
        click("removeProjectButton");
        QVERIFY2(question.contains(QStringLiteral("“幸福小区”")), qPrintable(question));
        // Removing the current project falls back to 未命名工程 and its 3 pipe rows.
        QCOMPARE(m_window->model()->rowCount(), 3);
    }
    if (step == QLatin1String("undo")) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
        // Undo brings 幸福小区 back into the list, while 未命名工程 stays current.
        QTest::keyClick(m_window->table(), Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(projectNames(selector()), names);
    QCOMPARE(selector()->currentText(), current);
    QCOMPARE(m_store->currentProjectName(), current);
    QStringList stored;
    // Read through the other store, so the list is checked as written to the database rather than
    // as m_store keeps it.
    for (const SheetProject &project : m_other->projects())
        stored << project.name;
    QCOMPARE(stored, names);
}

void TestSheetWindowStore::currentProjectSurvivesARestart()
{
    openWindow();
    SheetProjectBar::setAskName([](QWidget *, const QString &, const QString &, const QString &) {
        return QStringLiteral("幸福小区");
    });
    m_window->findChild<QPushButton *>(QStringLiteral("newProjectButton"))->click();
    // The window and both stores are closed before the file is opened again. The current project
    // must therefore come from what was written.
    m_window.reset();
    m_other.reset();
    m_store.reset(new SheetStore(databasePath()));
    m_store->open();
    openWindow();
    QCOMPARE(selector()->currentText(), QStringLiteral("幸福小区"));
}

void TestSheetWindowStore::newCalculationsGoToTheCurrentProject()
{
    QVERIFY(m_store->append(pipeCalculation()));
    const qint64 other = m_store->createProject(QStringLiteral("幸福小区"));
    // An id of 0 means the project was not created.
    QVERIFY(other != 0);
    openWindow();
    QCOMPARE(projectNames(selector()), (QStringList{"未命名工程", "幸福小区"}));
    selector()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which QComboBox emits only for a user's choice, so
    // the signal is emitted here as a user's pick would emit it.
    Q_EMIT selector()->activated(1);
    QCOMPARE(m_store->currentProject(), other);
    QCOMPARE(m_window->model()->rowCount(), 0);
    QVERIFY(m_store->append(pileCalculation()));
    QCOMPARE(column(m_window->model(), SheetRow::Project).value(0),
             QStringLiteral("矩形桩 桩长度"));
    // The pile calculation's 4 rows land in 幸福小区, the project made current through the selector,
    // not in the first project.
    QCOMPARE(m_store->rows(other).size(), 4);
}

void TestSheetWindowStore::summaryEqualsTheDetail()
{
    for (const QString &length : {"100", "7.5", "12"})
        QVERIFY(m_store->append(pipeCalculation(length)));
    QVERIFY(m_store->append(pileCalculation()));
    QVERIFY(m_store->append(pileCalculation(QStringLiteral("3"))));
    openWindow();
    m_window->tabs()->setCurrentWidget(m_window->summary());
    QCOMPARE(m_window->tabs()->tabText(1), QStringLiteral("汇总"));
    const QAbstractItemModel *summary = m_window->summary()->table()->model();

    // The detail's figures added up here, apart from the code that shows them.
    QStringList order;
    // Keys join project and unit with a tab. order keeps each key's first appearance, so the
    // summary's lines can be compared one by one in that order.
    QHash<QString, double> sums;
    QHash<QString, int> counts;
    for (const SheetRow &row : m_window->model()->rows()) {
        const QString key = row.project() + QLatin1Char('\t') + row.unit;
        if (!sums.contains(key))
            order << key;
        sums[key] += row.value;
        ++counts[key];
    }
    QCOMPARE(summary->rowCount(), order.size());
    for (int r = 0; r < order.size(); ++r) {
        const QStringList key = order.at(r).split(QLatin1Char('\t'));
        QCOMPARE(summary->index(r, SheetSummaryModel::Project).data().toString(), key.at(0));
        QCOMPARE(summary->index(r, SheetSummaryModel::Unit).data().toString(), key.at(1));
        // Totals are shown with two decimals, so each sum is formatted the same way before the
        // texts are compared.
        QCOMPARE(summary->index(r, SheetSummaryModel::Total).data().toString(),
                 QString::number(sums.value(order.at(r)), 'f', 2));
        QCOMPARE(summary->index(r, SheetSummaryModel::RowCount).data().toInt(),
                 counts.value(order.at(r)));
    }
    // Deleting a row shows in the totals.
    const QString deleted = m_window->model()->rows().at(0).project();
    // Returns the row count of the first summary line whose project matches, or 0 when no line
    // does.
    auto countOf = [summary](const QString &project) {
        for (int r = 0; r < summary->rowCount(); ++r) {
            if (summary->index(r, SheetSummaryModel::Project).data().toString() == project)
                return summary->index(r, SheetSummaryModel::RowCount).data().toInt();
        }
        return 0;
    };
    const int before = countOf(deleted);
    m_window->tabs()->setCurrentWidget(m_window->table());
    selectRows(m_window->table(), {0});
    m_window->deleteSelection();
    m_window->tabs()->setCurrentWidget(m_window->summary());
    // QTRY, because the totals follow the deletion only after the switch back. The deleted row's
    // project loses one row.
    QTRY_COMPARE(countOf(deleted), before - 1);
}

// Read in slices after the first paint, whichever tab is in view.
void TestSheetWindowStore::largeProjectIsReadWithTheSummaryInView()
{
    const QString path = homePath() + QStringLiteral("/large.sqlite");
    // 3000 generated calculations give 9000 detail rows, summed in 3 summary lines of 3000 rows
    // each.
    QVERIFY(generateSheet(path, 3000));
    SheetStore store(path);
    store.open();
    SheetWindow window(&store, QStringLiteral("桩基础"));
    // The 汇总 is made current before the window shows, so the reading must proceed while the detail
    // table is out of view.
    window.tabs()->setCurrentWidget(window.summary());
    window.show();
    // Reading 9000 rows in slices may take a while, hence the long timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!window.model()->isLoading(), 20000);
    QCOMPARE(window.model()->rowCount(), 9000);
    const QAbstractItemModel *summary = window.summary()->table()->model();
    QTRY_COMPARE(summary->rowCount(), 3);
    QCOMPARE(summary->index(0, SheetSummaryModel::RowCount).data().toInt(), 3000);
}

void TestSheetWindowStore::damageMetWhileOpenIsShown_data()
{
    // Where the window meets the damage, once another copy has written.
    QTest::addColumn<QString>("when");
    QTest::newRow("on focus, 明细 in view") << "focus";
    QTest::newRow("on focus, 汇总 in view") << "summary";
    QTest::newRow("before exporting") << "export";
    QTest::newRow("before printing") << "print";
}

// Pages of the file go bad while the window is open; another copy writes,
// so the window reads the project again and meets them. What could be read
// is shown, the 汇总 adds up the same rows, and both say the reading
// stopped; nothing is exported or printed from part of the project.
void TestSheetWindowStore::damageMetWhileOpenIsShown()
{
    QFETCH(QString, when);
    const QString path = homePath() + QStringLiteral("/large.sqlite");
    QVERIFY(generateSheet(path, 3000));
    SheetStore store(path);
    store.open();
    SheetStore other(path);
    other.open();
    // Resets m_window on every way out of the test. This happens before the locals store and other
    // are destroyed, since the window was given &store.
    const auto closeWindow = qScopeGuard([this]() { m_window.reset(); });
    m_window.reset(new SheetWindow(&store, QStringLiteral("桩基础")));
    if (when == QLatin1String("summary"))
        m_window->tabs()->setCurrentWidget(m_window->summary());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->model()->isLoading(), 20000);
    QCOMPARE(m_window->model()->rowCount(), 9000);

    // Two pages halfway through the file are zeroed while both connections hold it open.
    QVERIFY(zeroPagesAt(path, 0.5));
    // A write from the other copy makes the window read the project again; here it writes only a
    // preparer name.
    QVERIFY(
        other.setSignature(other.currentProject(), SheetSignature{QString(), QStringLiteral("张工"),
                                                                  QString(), QString()}));
    const QString target = homePath() + QStringLiteral("/out.csv");
    QStringList boxes;
    if (when == QLatin1String("export") || when == QLatin1String("print")) {
        // Whatever opens is closed: a print preview too, where one would open.
        onNextModal<QDialog>([&boxes](QDialog *dialog) {
            const auto *box = qobject_cast<QMessageBox *>(dialog);
            boxes << (box ? box->text() : QString::fromLatin1(dialog->metaObject()->className()));
            dialog->done(0);
        });
        SheetOutput::setSaveFileName([&target](QWidget *, const QString &, const QString &,
                                               const QString &, QString *) { return target; });
        if (when == QLatin1String("export"))
            m_window->exportSheet();
        else
            m_window->printSheet();
        SheetOutput::setSaveFileName(nullptr);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.at(0).contains(QStringLiteral("出错")), qPrintable(boxes.at(0)));
        // No file may appear at the target when the project could not be read whole.
        QVERIFY(!QFileInfo::exists(target));
    } else {
        refocus();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->model()->isLoading(), 20000);
    const int shown = m_window->model()->rowCount();
    // Fewer than 9000 rows means the reading stopped at the damage while the rows read so far stay
    // shown.
    QVERIFY(shown < 9000);
    const auto *notice = m_window->findChild<QLabel *>(QStringLiteral("readFailureNotice"));
    QVERIFY(notice && notice->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("出错")), qPrintable(notice->text()));
    // The 汇总 adds up the rows the 明细 shows, and says they are not all.
    m_window->tabs()->setCurrentWidget(m_window->summary());
    // The summary's row counts must add up to exactly the rows the detail shows.
    QCOMPARE(summedRowCounts(m_window->summary()->table()->model()), shown);
    const QString note =
        m_window->summary()->findChild<QLabel *>(QStringLiteral("summaryNote"))->text();
    QVERIFY2(note.contains(QStringLiteral("出错")), qPrintable(note));
}

void TestSheetWindowStore::signatureNamesAreKept()
{
    const qint64 first = m_store->currentProject();
    const qint64 second = m_store->createProject(QStringLiteral("二号楼"));
    QVERIFY(second != 0);
    openWindow();
    auto field = [this](const char *name) {
        return m_window->findChild<QLineEdit *>(QLatin1String(name));
    };
    // As an input method hands them over, then Enter or leaving the field.
    const SheetSignature typed{QStringLiteral("某某工程造价咨询有限公司"), QStringLiteral("张工"),
                               QStringLiteral("李工"), QStringLiteral("2026年12月1日")};
    const QList<QPair<const char *, QString>> fields{{"organisationEdit", typed.organisation},
                                                     {"preparerEdit", typed.preparer},
                                                     {"checkerEdit", typed.checker},
                                                     {"signatureDateEdit", typed.date}};
    // Each field takes the focus before its text, so moving to the next field is leaving the one
    // before.
    for (const auto &[name, text] : fields) {
        QVERIFY(field(name));
        field(name)->setFocus();
        field(name)->insert(text);
    }
    // Enter saves the last field; the others were saved on losing focus. The other store then
    // reads all four back from the database.
    QTest::keyClick(field("signatureDateEdit"), Qt::Key_Return);
    QVERIFY(m_other->signature(first) == typed);

    // The other project has its own; what is typed and not yet left is kept
    // with the project it was typed for.
    field("preparerEdit")->setFocus();
    field("preparerEdit")->selectAll();
    field("preparerEdit")->insert(QStringLiteral("王工"));
    // Switching project while 王工 is still in the field saves it to the first project, not the
    // second.
    QVERIFY(m_store->setCurrentProject(second));
    QCOMPARE(field("organisationEdit")->text(), QString());
    QCOMPARE(field("preparerEdit")->text(), QString());
    // An empty date field shows 打印当天 as its placeholder.
    QCOMPARE(field("signatureDateEdit")->placeholderText(), QStringLiteral("打印当天"));
    QCOMPARE(m_other->signature(first).preparer, QStringLiteral("王工"));
    QVERIFY(m_other->signature(second) == SheetSignature());
    QVERIFY(m_store->setCurrentProject(first));
    QCOMPARE(field("preparerEdit")->text(), QStringLiteral("王工"));
    // A new window must read the organisation back from the store.
    m_window.reset();
    openWindow();
    QCOMPARE(field("organisationEdit")->text(), typed.organisation);
}

void TestSheetWindowStore::printPreviewShowsTheProject()
{
    for (int i = 1; i <= 3; ++i)
        QVERIFY(m_store->append(pileCalculation(QString::number(i))));
    openWindow();
    // Stays -1 if no preview opens.
    int pages = -1;
    QString title;
    onNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
        title = preview->windowTitle();
        pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
        preview->reject();
    });
    // Clicking print opens a print preview. The handler records its title and page count, then
    // rejects it so nothing is printed.
    button(m_window.data(), QStringLiteral("sheetPrintButton"))->click();
    // The title carries the current project's name, here 未命名工程.
    QCOMPARE(title, QStringLiteral("打印预览 - 未命名工程"));
    QVERIFY(pages >= 1);
}

QTEST_MAIN(TestSheetWindowStore)
#include "tst_sheetwindowstore.moc"
