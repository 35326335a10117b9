/*
 * Builds each program's top-level window, Pilecalc's PcxMainWidget or InsulcoatMainWindow, and
 * checks what the two share. Each is a 442×460 window whose box layout holds a title bar and then
 * a body. Each shows a focus ring only for keyboard focus, and each has a 计算书 that reopens a kept
 * item in its page. The pile flag in each row picks the program, so both windows go through the
 * same steps. pileBodyResizesWindow and closeGlyphIsCompiledIn use one window each: one checks the
 * pile body's resize signal, the other the close cross read from the resources.
 */
#include "calcsheet.h"
#include "insulcoatbody.h"
#include "insulcoatkinds.h"
#include "insulcoatmainwindow.h"
#include "insulcoattitle.h"
#include "pcxbody.h"
#include "pcxmainwidget.h"
#include "pcxtitle.h"
#include "pilekinds.h"
#include "vxclicklabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestMainWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programsDifferOnlyInTheirParts_data();
    void programsDifferOnlyInTheirParts();
    void pileBodyResizesWindow();
    void closeGlyphIsCompiledIn();
    void keptItemOpensInItsPage_data();
    void keptItemOpensInItsPage();
    void keyboardFocusOnCalculateIsRinged_data();
    void keyboardFocusOnCalculateIsRinged();
};

void TestMainWindows::programsDifferOnlyInTheirParts_data()
{
    QTest::addColumn<bool>("pile");
    QTest::addColumn<QString>("title");
    QTest::newRow("Pilecalc") << true << QStringLiteral("桩基础");
    QTest::newRow("Insulcoat") << false << QStringLiteral("Insulcoat");
}

void TestMainWindows::programsDifferOnlyInTheirParts()
{
    QFETCH(bool, pile);
    QFETCH(QString, title);
    // The cast gives both branches of the conditional the same pointer type; the scoped pointer
    // deletes the window on any return.
    QScopedPointer<QWidget> window(pile ? static_cast<QWidget *>(new PcxMainWidget)
                                        : new InsulcoatMainWindow);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->size(), QSize(442, 460));
    auto *layout = qobject_cast<QBoxLayout *>(window->layout());
    QVERIFY(layout);
    // Item 0 of the layout must be the title bar and item 1 the body; if the order differs, the
    // casts below fail.
    QWidget *titleBar = layout->itemAt(0)->widget();
    QWidget *body = layout->itemAt(1)->widget();
    if (pile) {
        QVERIFY(qobject_cast<PcxTitle *>(titleBar));
        QVERIFY(qobject_cast<PcxBody *>(body));
    } else {
        QVERIFY(qobject_cast<InsulcoatTitle *>(titleBar));
        QVERIFY(qobject_cast<InsulcoatBody *>(body));
    }
    // The title label shows the window title, e.g. 桩基础 for Pilecalc.
    QCOMPARE(titleBar->findChild<QLabel *>()->text(), title);
    // The body is a direct child of the window, not of an inner container.
    QCOMPARE(body->parentWidget(), window.data());
}

void TestMainWindows::keyboardFocusOnCalculateIsRinged_data()
{
    // Reuses the same rows, so both programs are checked.
    programsDifferOnlyInTheirParts_data();
}

// Tab by Tab from the first field to 计算: the ring stands around it, and
// goes when the mouse takes the focus elsewhere.
void TestMainWindows::keyboardFocusOnCalculateIsRinged()
{
    QFETCH(bool, pile);
    QScopedPointer<QWidget> window(pile ? static_cast<QWidget *>(new PcxMainWidget)
                                        : new InsulcoatMainWindow);
    window->show();
    // Tab presses only move focus inside the active window.
    QVERIFY(QTest::qWaitForWindowActive(window.data()));
    QWidget *page = window->findChild<QStackedWidget *>()->currentWidget();
    auto *first = page->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    auto *calculate = page->findChild<QPushButton *>(QStringLiteral("calcButton"));
    auto *ring = window->findChild<QWidget *>(QStringLiteral("keyboardFocusRing"));
    QVERIFY(first && calculate && ring);
    // The starting focus is given with a mouse reason, so it does not count as keyboard focus and
    // the ring stays hidden.
    first->setFocus(Qt::MouseFocusReason);
    QVERIFY(!ring->isVisible());
    // Gives up after 12 presses, so a chain that never reaches the button fails instead of
    // looping.
    for (int presses = 0; !calculate->hasFocus() && presses < 12; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(calculate->hasFocus());
    QVERIFY(ring->isVisible());
    // The button's rectangle in window coordinates, the frame in which the ring's geometry is
    // measured.
    const QRect button(calculate->mapTo(window.data(), QPoint()), calculate->size());
    QVERIFY(ring->geometry().contains(button));
    // The ring encloses the button and adds less than 10 pixels of width in total.
    QVERIFY(ring->geometry().width() < button.width() + 10);
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(!ring->isVisible());
}

void TestMainWindows::pileBodyResizesWindow()
{
    // High enough on the 600-pixel screen that the taller size still fits.
    PcxMainWidget window;
    window.move(200, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint topLeft = window.pos();
    auto *body = window.findChild<PcxBody *>();
    // Emitted directly, as the body would ask for its taller size; the window follows at once and
    // keeps its top-left corner.
    Q_EMIT body->signleResizeWidget(442, 540);
    QCOMPARE(window.size(), QSize(442, 540));
    QCOMPARE(window.pos(), topLeft);
    // Back to the height the window opens at.
    Q_EMIT body->signleResizeWidget(442, 460);
    QCOMPARE(window.size(), QSize(442, 460));
    QCOMPARE(window.pos(), topLeft);
}

void TestMainWindows::closeGlyphIsCompiledIn()
{
    InsulcoatMainWindow window;
    // Read from the resource path; it must be 11×11 pixels.
    const QImage cross(QStringLiteral(":/Resource/close"));
    QCOMPARE(cross.size(), QSize(11, 11));
    // A white cross on a transparent ground: both diagonals set, the rest clear.
    QCOMPARE(cross.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(cross.pixelColor(10, 0), QColor(Qt::white));
    // (5,5) is the centre, where both diagonals cross; (5,0) and (0,5) are edge midpoints that lie
    // on neither diagonal.
    QCOMPARE(cross.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(qAlpha(cross.pixel(5, 0)), 0);
    QCOMPARE(qAlpha(cross.pixel(0, 5)), 0);
    // The double-density variant is exactly twice the size.
    QCOMPARE(QImage(QStringLiteral(":/Resource/close@2x")).size(), QSize(22, 22));
}

void TestMainWindows::keptItemOpensInItsPage_data()
{
    programsDifferOnlyInTheirParts_data();
}

// The last kind of the program's list, kept after the first: asked for from
// the 计算书, it opens in the window's page; Esc or the first entry leaves it
// unchanged, and 计算 on its page changes it in place.
void TestMainWindows::keptItemOpensInItsPage()
{
    QFETCH(bool, pile);
    QTemporaryDir data; // a 计算书 of this test alone
    // The old value is kept, and the guard restores it on any return, including a failed check.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([dataHome] { qputenv("XDG_DATA_HOME", dataHome); });
    // Set before the window is built, so its sheet store keeps its data under the temporary
    // folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QScopedPointer<QWidget> window(pile ? static_cast<QWidget *>(new PcxMainWidget)
                                        : new InsulcoatMainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    auto *sheet = window->findChild<CalcSheet *>();
    QVERIFY(sheet);
    // Waits for the store to reach its on-disk state before anything is appended.
    QTRY_COMPARE(sheet->store()->state(), SheetStore::State::OnDisk);
    const auto &kinds = pile ? PileKinds::all() : InsulcoatKinds::all();
    const KindDescription &kind = *kinds.back();
    // The first kind goes in first, so the last kind's item is number 2, as the editing text says.
    QVERIFY(sheet->store()->append(calculate(*kinds.front(), kinds.front()->example).calculation));
    QVERIFY(sheet->store()->append(calculate(kind, kind.example).calculation));
    // The id of the second appended row, which is the one edited below.
    const qint64 itemId = sheet->store()->rows().constLast().itemId;
    auto *link = window->findChild<VxClickLabel *>(QStringLiteral("sheetLabel"));
    const QList<VxClickLabel *> entries =
        window->findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
    QWidget *body = pile ? static_cast<QWidget *>(window->findChild<PcxBody *>())
                         : window->findChild<InsulcoatBody *>();
    // Only the body's own stacked widget, not any stacked widget nested inside its pages.
    auto *pages = body->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    const QString editing = QStringLiteral("修改第 2 项 · 计算书");
    const QString unchanged = QStringLiteral("计算书 · 未命名工程");

    const auto open = [&] {
        sheet->editItem(itemId);
        QCOMPARE(sheet->editedItem(), itemId);
        QCOMPARE(link->text(), editing);
        // Opening an item also activates the window, which may take a moment.
        QTRY_VERIFY(window->isActiveWindow());
    };
    open();
    // Esc goes to whichever widget has focus in the opened page and ends the edit without a
    // change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(sheet->editedItem(), qint64(0));
    QCOMPARE(link->text(), unchanged);

    open();
    // Clicking the first kind's entry also ends the edit.
    QTest::mouseClick(entries.first(), Qt::LeftButton);
    QCOMPARE(sheet->editedItem(), qint64(0));
    QCOMPARE(link->text(), unchanged);

    open();
    // Opening the item leaves focus in one of its page's fields.
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(field);
    // Moves the cursor to the end without selecting, so the typed 1 is appended instead of
    // replacing the text.
    field->end(false);
    QTest::keyClicks(field, QStringLiteral("1"));
    const QString typed = field->text();
    QTest::mouseClick(
        pages->currentWidget()->findChild<QPushButton *>(QStringLiteral("calcButton")),
        Qt::LeftButton);
    // Calculating ends the edit, and the link reports that item 2 was changed.
    QCOMPARE(sheet->editedItem(), qint64(0));
    QCOMPARE(link->text(), QStringLiteral("已修改第 2 项"));
    const QVector<SheetRow> rows = sheet->store()->rows();
    // Still item 2 with the same id: the item changes in place and no row is appended.
    QCOMPARE(rows.constLast().itemNumber, 2);
    QCOMPARE(rows.constLast().itemId, itemId);
    const SheetItem changed = sheet->store()->item(itemId);
    QCOMPARE(changed.kindId, kind.id);
    // On failure, the message lists the stored inputs.
    QVERIFY2(changed.inputTexts.contains(typed), qPrintable(changed.inputTexts.join(' ')));
    QVERIFY(changed.inputTexts != kind.example);
}

QTEST_MAIN(TestMainWindows)
#include "tst_mainwindows.moc"
