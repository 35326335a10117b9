/*
 * Runs the shell's windows at a device pixel ratio of 2 to check that drawings load in their
 * twice-size form. main sets QT_SCALE_FACTOR before prepareApplication and before QApplication
 * exists, since Qt reads it when the application starts, and registers the shell's resources so
 * paths under :/Resource resolve. The tests check loadDrawing's choice and fallback, every pixmap
 * in both main windows and on every fitting, and that a well pile page grown past a short screen
 * keeps its top on screen.
 */
#include "hidpi.h"
#include "startup.h"

#include "insulcoatfittingwidget.h"
#include "insulcoatmainwindow.h"
#include "pcxbody.h"
#include "pcxmainwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

// Runs as on a 200 % screen: the scale factor is set before the application.
class TestHiDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picksTwiceSizeDrawing();
    void fallsBackToPlainDrawing();
    void everyDrawingIsTwiceSize_data();
    void everyDrawingIsTwiceSize();
    void everyFittingDrawingIsTwiceSize();
    void wellPilePageStaysOnShortScreen();
};

void TestHiDpi::picksTwiceSizeDrawing()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    const QPixmap cross = loadDrawing(QStringLiteral(":/Resource/close"));
    // QPixmap::size is in device pixels, so 22 x 22 at ratio 2 lays out as 11 x 11.
    QCOMPARE(cross.size(), QSize(22, 22));
    QCOMPARE(cross.devicePixelRatio(), 2.0);
}

void TestHiDpi::fallsBackToPlainDrawing()
{
    // A file with no twice-size form loads at its own size; it is written to the temp directory
    // and removed afterwards.
    QPixmap plain(5, 5);
    plain.fill(Qt::red);
    const QString path = QDir::temp().filePath(QStringLiteral("tst_hidpi_plain.png"));
    QVERIFY(plain.save(path));
    const QPixmap loaded = loadDrawing(path);
    QCOMPARE(loaded.size(), QSize(5, 5));
    QFile::remove(path);
}

void TestHiDpi::everyDrawingIsTwiceSize_data()
{
    QTest::addColumn<bool>("pile");
    QTest::newRow("Pilecalc") << true;
    QTest::newRow("Insulcoat") << false;
}

void TestHiDpi::everyDrawingIsTwiceSize()
{
    QFETCH(bool, pile);
    QScopedPointer<QWidget> window(pile ? static_cast<QWidget *>(new PcxMainWidget)
                                        : new InsulcoatMainWindow);
    int drawings = 0;
    // Each label carrying a pixmap counts as one drawing and must have ratio 2; labels with text
    // only are skipped.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (pixmap.isNull())
            continue;
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        ++drawings;
    }
    // The close cross and one drawing per page, the fittings page's included.
    QCOMPARE(drawings, 1 + window->findChild<QStackedWidget *>()->count());
}

void TestHiDpi::everyFittingDrawingIsTwiceSize()
{
    InsulcoatFittingWidget page(nullptr);
    auto *selector = page.findChild<QComboBox *>();
    QVERIFY(selector);
    // Each fitting is selected in turn; the last label found with a pixmap is taken as its
    // drawing, which must be 286 x 260 device pixels at ratio 2.
    for (int fitting = 0; fitting < selector->count(); ++fitting) {
        selector->setCurrentIndex(fitting);
        QPixmap drawing;
        for (QLabel *label : page.findChildren<QLabel *>()) {
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                drawing = label->pixmap(Qt::ReturnByValue);
        }
        QCOMPARE(drawing.devicePixelRatio(), 2.0);
        QCOMPARE(drawing.size(), QSize(286, 260));
    }
}

void TestHiDpi::wellPilePageStaysOnShortScreen()
{
    // At 200 % the 800 x 600 screen is 300 logical pixels tall, less than
    // the 540 the well pile pages need: the title bar must stay on screen.
    PcxMainWidget window;
    window.move(20, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Emitting PcxBody's resize signal with the well pile size is what grows the window.
    Q_EMIT window.findChild<PcxBody *>()->signleResizeWidget(442, 540);
    QCOMPARE(window.size(), QSize(442, 540));
    // Taller than the screen, the window moves to top 0 while keeping its x of 20.
    QCOMPARE(window.pos(), QPoint(20, 0));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    prepareApplication();
    Q_INIT_RESOURCE(shellresources);
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
