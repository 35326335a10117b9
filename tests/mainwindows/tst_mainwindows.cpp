#include "insulcoatbody.h"
#include "insulcoatmainwindow.h"
#include "insulcoattitle.h"
#include "pcxbody.h"
#include "pcxmainwidget.h"
#include "pcxtitle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QtTest>

class TestMainWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programsDifferOnlyInTheirParts_data();
    void programsDifferOnlyInTheirParts();
    void pileBodyResizesWindow();
    void closeGlyphIsCompiledIn();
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
    QScopedPointer<QWidget> window(pile ? static_cast<QWidget *>(new PcxMainWidget)
                                        : new InsulcoatMainWindow);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->size(), QSize(442, 460));
    auto *layout = qobject_cast<QBoxLayout *>(window->layout());
    QVERIFY(layout);
    QWidget *titleBar = layout->itemAt(0)->widget();
    QWidget *body = layout->itemAt(1)->widget();
    if (pile) {
        QVERIFY(qobject_cast<PcxTitle *>(titleBar));
        QVERIFY(qobject_cast<PcxBody *>(body));
    } else {
        QVERIFY(qobject_cast<InsulcoatTitle *>(titleBar));
        QVERIFY(qobject_cast<InsulcoatBody *>(body));
    }
    QCOMPARE(titleBar->findChild<QLabel *>()->text(), title);
    QCOMPARE(body->parentWidget(), window.data());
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
    Q_EMIT body->signleResizeWidget(442, 540);
    QCOMPARE(window.size(), QSize(442, 540));
    QCOMPARE(window.pos(), topLeft);
    Q_EMIT body->signleResizeWidget(442, 460);
    QCOMPARE(window.size(), QSize(442, 460));
    QCOMPARE(window.pos(), topLeft);
}

void TestMainWindows::closeGlyphIsCompiledIn()
{
    InsulcoatMainWindow window;
    const QImage cross(QStringLiteral(":/Resource/close"));
    QCOMPARE(cross.size(), QSize(11, 11));
    // A white cross on a transparent ground: both diagonals set, the rest clear.
    QCOMPARE(cross.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(cross.pixelColor(10, 0), QColor(Qt::white));
    QCOMPARE(cross.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(qAlpha(cross.pixel(5, 0)), 0);
    QCOMPARE(qAlpha(cross.pixel(0, 5)), 0);
    QCOMPARE(QImage(QStringLiteral(":/Resource/close@2x")).size(), QSize(22, 22));
}

QTEST_MAIN(TestMainWindows)
#include "tst_mainwindows.moc"
