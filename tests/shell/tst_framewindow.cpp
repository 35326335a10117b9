/*
 * Checks FrameWindow, a fixed-size frameless window that paints its own white card with a
 * three-ring shadow around the title bar and body it lays out. Window builds one as a program
 * does, passing both widgets to installChildren. Painting is checked twice: through a recording
 * paint engine that captures each drawn path's bounds, pen and brush, and as pixels rendered into
 * a transparent image. Resizing through setFrameSize is checked for keeping the top-left corner
 * and for moving up just enough to stay within the screen's available area.
 */
#include "framewindow.h"
#include "titlebar.h"

#include <QBoxLayout>
#include <QPaintEngine>
#include <QPainterPath>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A frame window with a title bar and an empty body, as a program builds it.
class Window : public FrameWindow
{
public:
    // The title bar is built from the window's own title before installChildren puts both widgets
    // into the layout.
    Window() : FrameWindow(QStringLiteral("桩基础"))
    {
        titleBar = new TitleBar(windowTitle(), this);
        body = new QWidget(this);
        installChildren(titleBar, body);
    }
    using FrameWindow::setFrameSize;
    TitleBar *titleBar;
    QWidget *body;
};

// Records what is drawn, so the rings' pens can be read back exactly.
struct Stroke
{
    QRectF bounds;
    // An invalid QColor when the pen is NoPen, so a fill without an outline never equals a ring's
    // colour.
    QColor pen;
    Qt::BrushStyle brush;
    QColor brushColour;
};

// Draws nothing: it keeps the latest pen, brush and antialiasing hint from each state change and
// records one Stroke per drawPath, ignoring polygons and pixmaps.
class RecordingEngine : public QPaintEngine
{
public:
    QList<Stroke> strokes;
    bool antialiased = false;

    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyHints)
            antialiased = state.renderHints() & QPainter::Antialiasing;
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
    }
    void drawPath(const QPainterPath &path) override
    {
        // Bounds come from the path alone, not widened by the pen, so each ring's rectangle is the
        // geometry it was drawn along.
        strokes << Stroke{path.boundingRect(),
                          m_pen.style() == Qt::NoPen ? QColor() : m_pen.color(), m_brush.style(),
                          m_brush.color()};
    }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return User; }

private:
    QPen m_pen;
    QBrush m_brush;
};

// A device the size of the start frame at 96 dpi and ratio 1, painting through its
// RecordingEngine.
class RecordingDevice : public QPaintDevice
{
public:
    RecordingEngine engine;
    // const_cast is needed because paintEngine() is const while the engine it hands out records
    // into its list.
    QPaintEngine *paintEngine() const override { return const_cast<RecordingEngine *>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 442;
        case PdmHeight:
            return 460;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return 24;
        }
    }
};

} // namespace

class TestFrameWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void shadowRings();
    void paintedCard_data();
    void paintedCard();
    void resizeKeepsTopLeft();
    void resizeKeepsWindowOnScreen_data();
    void resizeKeepsWindowOnScreen();
    void crossClosesWindow();
};

void TestFrameWindow::construction()
{
    Window window;
    // Minimum equal to maximum keeps the window at 442 x 460 unless setFrameSize changes it.
    QCOMPARE(window.size(), QSize(442, 460));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(window.hasMouseTracking());
    QCOMPARE(window.windowTitle(), QStringLiteral("桩基础"));
    auto *layout = qobject_cast<QBoxLayout *>(window.layout());
    QVERIFY(layout);
    // Margins of 3 on the left, top and right leave room for the shadow rings; with no bottom
    // margin the body reaches the window's last row, 459.
    QCOMPARE(layout->contentsMargins(), QMargins(3, 3, 3, 0));
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->itemAt(0)->widget(), window.titleBar);
    QCOMPARE(layout->itemAt(1)->widget(), window.body);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The title bar starts at the margins' corner and is 442 - 3 - 3 = 436 wide.
    QCOMPARE(window.titleBar->geometry(), QRect(3, 3, 436, 38));
    QCOMPARE(window.body->geometry().bottom(), 459);
}

void TestFrameWindow::shadowRings()
{
    RecordingDevice device;
    {
        QPainter painter(&device);
        // paintFrame is static and takes the size, so it is driven on the recording device without
        // any window.
        FrameWindow::paintFrame(painter, QSize(442, 460));
    }
    const QList<Stroke> &s = device.engine.strokes;
    QVERIFY(device.engine.antialiased);
    QCOMPARE(s.size(), 4);
    // The first path is the face, filled white and inset 3 on every side: 442 - 6 = 436 by 460 - 6
    // = 454.
    QCOMPARE(s[0].bounds, QRectF(3, 3, 436, 454));
    QCOMPARE(s[0].brush, Qt::SolidPattern);
    QCOMPARE(s[0].brushColour, QColor(Qt::white));
    // Each ring lies one pixel further out than the one before, with a black pen whose alpha falls
    // outward, and none is filled.
    const QRectF rings[] = {{3, 3, 436, 454}, {2, 2, 438, 456}, {1, 1, 440, 458}};
    const int alphas[] = {150, 100, 79};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s[i + 1].bounds, rings[i]);
        QCOMPARE(s[i + 1].pen, QColor(0, 0, 0, alphas[i]));
        QCOMPARE(s[i + 1].brush, Qt::NoBrush);
    }
}

void TestFrameWindow::paintedCard_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("start size") << QSize(442, 460);
    QTest::newRow("well pile size") << QSize(442, 540);
}

void TestFrameWindow::paintedCard()
{
    QFETCH(QSize, size);
    Window window;
    window.setFrameSize(size.width(), size.height());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Without DrawChildren only the frame's own painting reaches the image, so untouched pixels
    // keep alpha 0.
    window.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const int w = size.width(), h = size.height();
    // Outside the outermost ring's antialiased edge nothing is painted.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(w - 1, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(0, h - 1)), 0);
    QCOMPARE(qAlpha(image.pixel(w - 1, h - 1)), 0);
    // The face is opaque white, well inside the rings.
    QCOMPARE(image.pixel(w / 2, h - 10), qRgb(255, 255, 255));
    // Across the left edge the shadow darkens towards the face.
    const int y = h / 2;
    const int a0 = qAlpha(image.pixel(0, y)), a1 = qAlpha(image.pixel(1, y));
    const int a2 = qAlpha(image.pixel(2, y));
    QVERIFY2(0 < a0 && a0 < a1 && a1 < a2 && a2 < 255,
             qPrintable(QStringLiteral("%1 %2 %3").arg(a0).arg(a1).arg(a2)));
    // Column 3 is the face's left edge, fully opaque.
    QCOMPARE(qAlpha(image.pixel(3, y)), 255);
}

void TestFrameWindow::resizeKeepsTopLeft()
{
    Window window;
    window.move(120, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint topLeft = window.pos();
    // Growing and shrinking leave the top-left where it was and fix the size at the new value.
    window.setFrameSize(442, 540);
    QCOMPARE(window.size(), QSize(442, 540));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.pos(), topLeft);
    window.setFrameSize(442, 460);
    QCOMPARE(window.size(), QSize(442, 460));
    QCOMPARE(window.pos(), topLeft);
}

void TestFrameWindow::resizeKeepsWindowOnScreen_data()
{
    // The offscreen screen's available area is 800 x 600 at the origin.
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("fromHeight");
    QTest::addColumn<int>("toHeight");
    QTest::addColumn<int>("expectedTop");

    // On growth a top whose new bottom passes 600 moves up to 600 - height, but not above 0: 61 +
    // 540 = 601 gives 60, and 700 is taller than the screen, giving 0. A window above the top edge
    // is not moved down, and shrinking or keeping the size never moves it.
    QTest::newRow("well inside, grows") << 20 << 460 << 540 << 20;
    QTest::newRow("grows to the bottom edge exactly") << 60 << 460 << 540 << 60;
    QTest::newRow("grows one pixel past the bottom") << 61 << 460 << 540 << 60;
    QTest::newRow("touching the bottom, grows") << 140 << 460 << 540 << 60;
    QTest::newRow("past the bottom, grows") << 300 << 460 << 540 << 60;
    QTest::newRow("grows taller than the screen") << 100 << 460 << 700 << 0;
    QTest::newRow("above the top, grows, never moves down") << -50 << 460 << 540 << -50;
    QTest::newRow("past the bottom, shrinks") << 300 << 540 << 460 << 300;
    QTest::newRow("touching the bottom, shrinks") << 60 << 540 << 460 << 60;
    QTest::newRow("past the bottom, same size") << 300 << 460 << 460 << 300;
}

void TestFrameWindow::resizeKeepsWindowOnScreen()
{
    QFETCH(int, startTop);
    QFETCH(int, fromHeight);
    QFETCH(int, toHeight);
    QFETCH(int, expectedTop);

    Window window;
    window.setFrameSize(442, fromHeight);
    window.move(120, startTop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen()->availableGeometry(), QRect(0, 0, 800, 600));
    // The window must start where it was moved, or the later position check would prove nothing.
    QCOMPARE(window.pos(), QPoint(120, startTop));

    window.setFrameSize(442, toHeight);

    QCOMPARE(window.size(), QSize(442, toHeight));
    QCOMPARE(window.pos(), QPoint(120, expectedTop));
}

void TestFrameWindow::crossClosesWindow()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Emitting the title bar's close signal must hide the window.
    Q_EMIT window.titleBar->close();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestFrameWindow)
#include "tst_framewindow.moc"
