// The 计算书 window's look and fit: the calculators' font and blue, a frame
// within the screen at any scale, 工程量 never cut, and remarks no longer
// than a spreadsheet cell takes. Run at 100 % and, by a second test, at 200 %.

#include "fonthelper.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"
#include "sheetwindowhelpers.h"
#include "style.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace {

// Builds the pile calculation with its second result replaced by the given text and value. A test
// can then put a figure of any length into the 工程量 column while the other results stay as
// pileCalculation makes them.
Calculation withFigure(const QString &text, double value)
{
    Calculation c = pileCalculation();
    c.results[1].text = text;
    c.results[1].value = value;
    return c;
}

} // namespace

class TestSheetWindowLook : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void takesTheCalculatorsLook();
    void opensWithinTheScreen_data();
    void opensWithinTheScreen();
    void quantityIsNeverCut_data();
    void quantityIsNeverCut();
    void remarksAreCutWithAMessage_data();
    void remarksAreCutWithAMessage();

private:
    // Opened fresh on the test database for each test function, and released in cleanup before
    // StoreTestCase::cleanup runs.
    QScopedPointer<SheetStore> m_store;
};

void TestSheetWindowLook::init()
{
    StoreTestCase::init();
    m_store.reset(new SheetStore(databasePath()));
    m_store->open();
}

void TestSheetWindowLook::cleanup()
{
    m_store.reset();
    StoreTestCase::cleanup();
}

void TestSheetWindowLook::takesTheCalculatorsLook()
{
    SheetWindow window(m_store.data(), QStringLiteral("桩基础"));
    // The window must share the family of a font built from Style::BasePointSize and the preferred
    // family. Its size, though, is checked in pixels against Style::EntryPixelSize, not in points.
    const QFont shared = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    QCOMPARE(window.font().family(), shared.family());
    QCOMPARE(window.font().pixelSize(), Style::EntryPixelSize);
    QCOMPARE(window.styleSheet(), SheetWindowStyle);
    QVERIFY(
        SheetWindowStyle.contains(QStringLiteral("selection-background-color:rgb(0, 144, 250)")));
    QVERIFY(SheetWindowStyle.contains(QStringLiteral(
        "QHeaderView::section{color:rgb(255, 255, 255); background-color:rgb(0, 144, 250)")));
    // A normal frame, resizable.
    QVERIFY(!(window.windowFlags() & Qt::FramelessWindowHint));
    // Differing minimum and maximum sizes mean the window is not fixed in size, so the user can
    // resize it.
    QVERIFY(window.minimumSize() != window.maximumSize());
}

void TestSheetWindowLook::opensWithinTheScreen_data()
{
    // An empty QRect means nothing was saved, so the window picks its own first size. The other
    // rows save a frame larger than the screen and one placed past its right edge.
    QTest::addColumn<QRect>("saved");
    QTest::newRow("first time") << QRect();
    QTest::newRow("kept larger than the screen") << QRect(100, 80, 3000, 2400);
    QTest::newRow("kept off to the right") << QRect(5000, 3000, 500, 300);
}

void TestSheetWindowLook::opensWithinTheScreen()
{
    QFETCH(QRect, saved);
    QVERIFY(m_store->append(pipeCalculation()));
    // The saved bytes come from saveGeometry on a real window of the same kind, stored under
    // window-geometry before the window under test is built, so it finds them when it opens.
    if (saved.isValid()) {
        SheetWindow earlier(m_store.data(), QStringLiteral("桩基础"));
        earlier.setGeometry(saved);
        m_store->setSetting(QStringLiteral("window-geometry"), earlier.saveGeometry());
    }
    SheetWindow window(m_store.data(), QStringLiteral("桩基础"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect area = window.screen()->availableGeometry();
    // The whole frame, title bar included, must lie inside the screen's available area. When it
    // does not, the message gives the frame's position and size and the area's size.
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    // At the size it first opens on a screen 800 wide, every button shows its
    // whole text (at 200 % the test's screen is half that).
    if (!saved.isValid() && area.width() >= 800) {
        // Only visible buttons count. A button narrower than its size hint would clip its text.
        for (const QPushButton *button : window.findChildren<QPushButton *>()) {
            if (button->isVisible())
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(button->text() + QStringLiteral(" is cut")));
        }
    }
    // 工程量 is in view without scrolling sideways when the screen has room.
    QHeaderView *header = window.table()->horizontalHeader();
    // Checked only when all columns fit in the viewport. When the header is longer, sideways
    // scrolling cannot be avoided.
    if (header->length() <= window.table()->viewport()->width())
        QVERIFY(header->sectionViewportPosition(SheetRow::Quantity) +
                    header->sectionSize(SheetRow::Quantity) <=
                window.table()->viewport()->width());
}

void TestSheetWindowLook::quantityIsNeverCut_data()
{
    // Each row gives the text kept for the figure, the same number as a double, and the window
    // width. At 420 wide, 计算式 has little room to give.
    QTest::addColumn<QString>("figure");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::newRow("small, wide window") << "6.30" << 6.3 << 900;
    QTest::newRow("large, wide window") << "123456789012.35" << 123456789012.35 << 900;
    QTest::newRow("large, narrow window") << "123456789012.35" << 123456789012.35 << 420;
    QTest::newRow("huge, narrow window") << "98765432109876543.21" << 9.876543210987654e16 << 420;
}

void TestSheetWindowLook::quantityIsNeverCut()
{
    QFETCH(QString, figure);
    QFETCH(double, value);
    QFETCH(int, width);
    QVERIFY(m_store->append(pipeCalculation()));
    SheetWindow window(m_store.data(), QStringLiteral("桩基础"));
    window.resize(width, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QHeaderView *header = window.table()->horizontalHeader();
    // Width of 计算式 before the long figure arrives, kept to show later that it shrank or stayed
    // while 工程量 grew.
    const int formulaBefore = header->sectionSize(SheetRow::Formula);
    // Added while the window is open: the column follows.
    QVERIFY(m_store->append(withFigure(figure, value)));
    // pileCalculation adds four rows at the end, so rowCount() - 3 is the second of them, the one
    // carrying results[1]. The comparison below confirms it holds the figure.
    const int row = window.model()->rowCount() - 3;
    QCOMPARE(window.model()->index(row, SheetRow::Quantity).data().toString(), figure);
    // Lets the window handle the new rows, so the column widths are recomputed before they are
    // measured.
    QCoreApplication::processEvents();

    // What the delegate would draw in the cell's width: the whole figure.
    QStyleOptionViewItem option;
    // The option is set up as the view would set it for this cell, with the table's font and the
    // column's current width. sizeHint then returns the width the delegate needs to draw the
    // figure whole.
    option.initFrom(window.table());
    option.font = window.table()->font();
    option.rect = QRect(0, 0, header->sectionSize(SheetRow::Quantity), 30);
    const QSize needed = window.table()->itemDelegate()->sizeHint(
        option, window.model()->index(row, SheetRow::Quantity));
    QVERIFY2(header->sectionSize(SheetRow::Quantity) >= needed.width(),
             qPrintable(QStringLiteral("%1 < %2")
                            .arg(header->sectionSize(SheetRow::Quantity))
                            .arg(needed.width())));
    // 计算式 gave way, not 工程量.
    QVERIFY(header->sectionSize(SheetRow::Formula) <= formulaBefore);
}

void TestSheetWindowLook::remarksAreCutWithAMessage_data()
{
    // The rows imply the limit. Pasting 40000 drops 7233, leaving 32767. Pasting 32767 after the
    // two characters of 东侧 drops 2, so the limit covers the whole remark, not the paste alone.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("pasted");
    QTest::addColumn<int>("dropped");
    QTest::newRow("fits") << "" << 32767 << 0;
    QTest::newRow("too long") << "" << 40000 << 7233;
    QTest::newRow("into a remark") << "东侧" << 32767 << 2;
}

void TestSheetWindowLook::remarksAreCutWithAMessage()
{
    QFETCH(QString, before);
    QFETCH(int, pasted);
    QFETCH(int, dropped);
    QVERIFY(m_store->append(pipeCalculation()));
    SheetWindow window(m_store.data(), QStringLiteral("桩基础"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView *table = window.table();
    // Opens the editor on row 1's remark with before already in it, so the paste lands after that
    // text.
    QLineEdit *editor = editRemark(table, 1, before);
    QVERIFY(editor);
    QString text(pasted, QLatin1Char('x'));
    text[pasted - 1] = QLatin1Char('z'); // the end of the paste, which is cut first
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Example: with before empty, 40000 pasted and 7233 dropped, the editor holds 32767
    // characters.
    QCOMPARE(editor->text().size(), before.size() + pasted - dropped);
    QVERIFY(editor->text().startsWith(before));
    // The z survives only when nothing was cut, which shows the cut takes characters from the end
    // of the paste and keeps its start.
    QCOMPARE(editor->text().endsWith(QLatin1Char('z')), dropped == 0);
    const QString said = window.findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    // The status label reports a cut only when characters were dropped, and then it gives their
    // number.
    QCOMPARE(said.contains(QStringLiteral("已截去")), dropped > 0);
    if (dropped > 0)
        QVERIFY2(said.contains(QString::number(dropped)), qPrintable(said));
    // Enter commits the editor. The model, and then the store, must both hold the cut length
    // rather than the full paste.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table->model()->index(1, SheetRow::Remark).data().toString().size(),
                 before.size() + pasted - dropped);
    QCOMPARE(m_store->rows().at(1).remark.size(), before.size() + pasted - dropped);
}

QTEST_MAIN(TestSheetWindowLook)
#include "tst_sheetwindowlook.moc"
