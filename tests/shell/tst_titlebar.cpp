/*
 * Tests for TitleBar: its fixed height and child labels, dragging the parent window with the left
 * mouse button, the close signal from its cross label, the gradient it paints, and the sheet link
 * text while an item is edited. sendMouse builds mouse events by hand, so the mask of held buttons
 * can be set apart from the button that changed. Each test builds its own window, so no state
 * passes from one test to the next.
 */
#include "style.h"
#include "titlebar.h"
#include "vxclicklabel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

// Registered so that a Qt::MouseButton can travel in a QTest data column.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The global position comes from the widget's own mapping, as a real event would carry it.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}
} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void drag_data();
    void drag();
    void moveWithoutPressDoesNothing();
    void crossEmitsClose();
    void paintsGradient();
    void sheetLinkWhileEditing_data();
    void sheetLinkWhileEditing();
};

void TestTitleBar::construction()
{
    QWidget window;
    TitleBar bar(QStringLiteral("桩基础"), &window);
    // The height is fixed at 38, with the minimum and maximum equal to it.
    QCOMPARE(bar.height(), 38);
    QCOMPARE(bar.minimumHeight(), 38);
    QCOMPARE(bar.maximumHeight(), 38);
    const auto labels = bar.findChildren<QLabel *>();
    // labels.value(0) yields null when there is no label, so the QVERIFY below fails cleanly
    // instead of crashing. The first QLabel child is the title, and it must not be a VxClickLabel.
    auto *title = qobject_cast<QLabel *>(labels.value(0));
    QVERIFY(title && !qobject_cast<VxClickLabel *>(title));
    QCOMPARE(title->text(), QStringLiteral("桩基础"));
    QCOMPARE(title->font().pixelSize(), 17);
    QCOMPARE(title->styleSheet(),
             QStringLiteral("background:transparent;color:rgb(255, 255, 255)"));
    auto *cross = bar.findChild<VxClickLabel *>();
    QVERIFY(cross);
    // The cross label carries no text.
    QVERIFY(cross->text().isEmpty());
}

void TestTitleBar::drag_data()
{
    QTest::addColumn<Qt::MouseButton>("pressed");
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<bool>("moves");
    // Only a left press with the left button alone held drags; a held right button, on its own or
    // with the left, stops the drag.
    QTest::newRow("left alone") << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton) << true;
    QTest::newRow("right") << Qt::RightButton << Qt::MouseButtons(Qt::RightButton) << false;
    QTest::newRow("left and right")
        << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton | Qt::RightButton) << false;
    QTest::newRow("middle") << Qt::MiddleButton << Qt::MouseButtons(Qt::MiddleButton) << false;
}

void TestTitleBar::drag()
{
    QFETCH(Qt::MouseButton, pressed);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(bool, moves);
    QWidget window;
    window.resize(442, 460);
    window.move(100, 100);
    auto *bar = new TitleBar(QStringLiteral("Insulcoat"), &window);
    bar->setGeometry(3, 3, 436, 38);

    sendMouse(bar, QEvent::MouseButtonPress, QPoint(50, 10), pressed, pressed);
    sendMouse(bar, QEvent::MouseMove, QPoint(90, 40), Qt::NoButton, held);
    // Pressing at (50,10) and moving to (90,40) is an offset of (40,30), which takes the window
    // from (100,100) to (140,130).
    QCOMPARE(window.pos(), moves ? QPoint(140, 130) : QPoint(100, 100));

    // After the release, moves no longer drag, even with the left button held.
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(90, 40), pressed, Qt::NoButton);
    // settled is whatever position the row produced, so the check after it holds for both moving
    // and still rows.
    const QPoint settled = window.pos();
    sendMouse(bar, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), settled);
}

void TestTitleBar::moveWithoutPressDoesNothing()
{
    QWidget window;
    window.move(100, 100);
    auto *bar = new TitleBar(QStringLiteral("Insulcoat"), &window);
    // A move with the left button held but no press on the bar beforehand must not drag.
    sendMouse(bar, QEvent::MouseMove, QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), QPoint(100, 100));
}

void TestTitleBar::crossEmitsClose()
{
    QWidget window;
    auto *bar = new TitleBar(QStringLiteral("Insulcoat"), &window);
    bar->setGeometry(3, 3, 436, 38);
    window.resize(442, 460);
    auto *cross = bar->findChild<VxClickLabel *>();
    QSignalSpy spy(bar, &TitleBar::close);
    // A click at the cross's centre emits close exactly once.
    QTest::mouseClick(cross, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // Pressed on the cross, released elsewhere: no close.
    QTest::mousePress(cross, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // The release at x = 200 lies outside the cross, so the count stays at one.
    QTest::mouseRelease(cross, Qt::LeftButton, Qt::NoModifier, QPoint(200, 2));
    QCOMPARE(spy.count(), 1);
}

void TestTitleBar::paintsGradient()
{
    // With no parent, the bar is rendered straight into an image and is never shown.
    TitleBar bar(QString(), nullptr);
    bar.resize(436, 38);
    QImage image(bar.size(), QImage::Format_ARGB32);
    // The red fill makes any unpainted pixel show as red, so it cannot pass for a gradient colour.
    image.fill(Qt::red);
    bar.render(&image);
    // Before the first stop the first colour holds; the far corner has the last.
    QCOMPARE(image.pixelColor(0, 0), QColor(0, 133, 241));
    const QColor end = image.pixelColor(435, 37);
    // The far corner is interpolated, so blue and green may be one step off; red must be exactly
    // 0.
    QVERIFY(qAbs(end.blue() - 254) <= 1 && qAbs(end.green() - 149) <= 1 && end.red() == 0);
}

void TestTitleBar::sheetLinkWhileEditing_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("normal");
    // Each row gives a project name, a count of waiting calculations, the item being edited, and
    // the link's expected normal text.
    QTest::newRow("a project") << QStringLiteral("一号楼") << 0 << 3
                               << QStringLiteral("计算书 · 一号楼");
    QTest::newRow("no project yet") << QString() << 0 << 1 << QStringLiteral("计算书");
    QTest::newRow("calculations waiting")
        << QStringLiteral("一号楼") << 2 << 12 << QStringLiteral("计算书 (2) · 一号楼");
    // Sixty characters of project name and item 100000 test the width limit. The empty normal text
    // skips the exact comparison of the normal text.
    QTest::newRow("a long project name") << QString(60, QChar(0x697c)) << 0 << 100000 << QString();
}

// While an item is being changed the link says which, whole in its tooltip
// with the project; confirming the change shows for a moment; leaving it
// brings the link's own text back.
void TestTitleBar::sheetLinkWhileEditing()
{
    QFETCH(QString, project);
    QFETCH(int, pending);
    QFETCH(int, item);
    QFETCH(QString, normal);
    QWidget window;
    TitleBar bar(QStringLiteral("桩基础"), &window);
    auto *link = bar.findChild<VxClickLabel *>(QStringLiteral("sheetLabel"));
    bar.setSheetProject(project);
    bar.setSheetPending(pending, QStringLiteral("磁盘已满"));
    // The normal text and tooltip are captured so that leaving editing can be compared against
    // them.
    const QString before = link->text();
    const QString beforeTip = link->toolTip();
    if (!normal.isEmpty())
        QCOMPARE(before, normal);

    const QString editing = QStringLiteral("修改第 %1 项 · 计算书").arg(item);
    bar.setSheetEditing(item);
    QCOMPARE(link->text(), editing);
    // The editing text must fit within 260 pixels even in the long-name row.
    QVERIFY(link->sizeHint().width() <= 260);
    const QString tip = link->toolTip();
    // The tooltip starts with the editing text on its own line, ends with the previous tooltip,
    // and somewhere carries the Esc hint.
    QVERIFY2(tip.startsWith(editing + QLatin1Char('\n')), qPrintable(tip));
    QVERIFY2(tip.endsWith(beforeTip), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("按 Esc")), qPrintable(tip));
    // A waiting count keeps its warning colour.
    const QColor warning(Style::WarningRed, Style::WarningGreen, Style::WarningBlue);
    // Rows with waiting calculations expect the warning colour in the style sheet, and rows with
    // none expect it absent.
    QCOMPARE(link->styleSheet().contains(warning.name()), pending > 0);

    // Item 0 ends editing, and both the text and the tooltip must return exactly.
    bar.setSheetEditing(0);
    QCOMPARE(link->text(), before);
    QCOMPARE(link->toolTip(), beforeTip);
    bar.setSheetEditing(item);
    bar.confirmSheetChanged(item);
    QCOMPARE(link->text(), QStringLiteral("已修改第 %1 项").arg(item));
    // After ConfirmationMs the confirmation gives way to the editing text again; the wait allows
    // three times that long.
    QTRY_COMPARE_WITH_TIMEOUT(link->text(), editing, TitleBar::ConfirmationMs * 3);
}

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
