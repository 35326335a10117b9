#include "insulcoatbody.h"
#include "insulcoathavcwidget.h"
#include "insulcoatmainwindow.h"
#include "insulcoatpipelinewidget.h"
#include "vxclicklabel.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

static const QString PipeNote =
    QStringLiteral("注：本数据计算依据《GB50856-2013 通用安装工程工程量计算规范》");

// The body inside the real frame window, so that the window's size can be
// watched while the entries are clicked.
class TestInsulcoatBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsOnPipePage();
    void clickingEntriesSwitchesPages_data();
    void clickingEntriesSwitchesPages();
    void pagesKeepInputsAcrossSwitches();

private:
    QList<VxClickLabel *> entries() const;
    // The body's own labels besides the entries: bar 0, bar 1, the note.
    QList<QLabel *> plainLabels() const;
    QLabel *note() const { return plainLabels().at(2); }
    QStackedWidget *stack() const { return body->findChild<QStackedWidget *>(); }
    void verifySelected(int index);

    InsulcoatMainWindow *window = nullptr;
    InsulcoatBody *body = nullptr;
};

void TestInsulcoatBody::init()
{
    window = new InsulcoatMainWindow;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    body = window->findChild<InsulcoatBody *>();
    QVERIFY(body);
}

void TestInsulcoatBody::cleanup()
{
    delete window;
    window = nullptr;
    body = nullptr;
}

QList<VxClickLabel *> TestInsulcoatBody::entries() const
{
    return body->findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
}

QList<QLabel *> TestInsulcoatBody::plainLabels() const
{
    QList<QLabel *> labels;
    for (QLabel *label : body->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<VxClickLabel *>(label))
            labels << label;
    }
    return labels;
}

void TestInsulcoatBody::verifySelected(int index)
{
    static const QString Blue = QStringLiteral("VxClickLabel {color: #0090fa;}");
    static const QString Black = QStringLiteral("VxClickLabel {color: #000000;}");
    static const QString BlueBar = QStringLiteral("background-color:rgb(0, 144, 250)");
    static const QString HiddenBar = QStringLiteral("background-color:transparent");
    const QList<VxClickLabel *> labels = entries();
    const QList<QLabel *> bars = plainLabels().mid(0, 2);
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(labels.at(k)->styleSheet(), k == index ? Blue : Black);
        QCOMPARE(bars.at(k)->styleSheet(), k == index ? BlueBar : HiddenBar);
    }
    if (index == 0)
        QVERIFY(qobject_cast<InsulcoatPipelineWidget *>(stack()->currentWidget()));
    else
        QVERIFY(qobject_cast<InsulcoatHavcWidget *>(stack()->currentWidget()));
    QCOMPARE(note()->isVisible(), index == 0);
    QCOMPARE(window->size(), QSize(442, 460));
    QCOMPARE(stack()->height(), 348);
}

void TestInsulcoatBody::startsOnPipePage()
{
    QCOMPARE(entries().at(0)->text(), QStringLiteral("管道刷油绝热"));
    QCOMPARE(entries().at(1)->text(), QStringLiteral("暖通刷油绝热"));
    QCOMPARE(note()->text(), PipeNote);
    verifySelected(0);
}

void TestInsulcoatBody::clickingEntriesSwitchesPages_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("selected");
    QTest::newRow("duct") << QList<int>{1} << 1;
    QTest::newRow("duct, then pipe") << QList<int>{1, 0} << 0;
    QTest::newRow("pipe again") << QList<int>{0} << 0;
    QTest::newRow("duct twice") << QList<int>{1, 1} << 1;
}

void TestInsulcoatBody::clickingEntriesSwitchesPages()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, selected);
    for (int k : clicks) {
        QTest::mouseClick(entries().at(k), Qt::LeftButton);
        verifySelected(k);
        if (QTest::currentTestFailed())
            return;
    }
    verifySelected(selected);
}

void TestInsulcoatBody::pagesKeepInputsAcrossSwitches()
{
    auto *pipe = body->findChild<InsulcoatPipelineWidget *>();
    auto *duct = body->findChild<InsulcoatHavcWidget *>();
    QLineEdit *diameter = pipe->findChild<QLineEdit *>();
    QLineEdit *sideA = duct->findChild<QLineEdit *>();
    QTest::keyClicks(diameter, QStringLiteral("219"));
    QTest::mouseClick(entries().at(1), Qt::LeftButton);
    QTest::keyClicks(sideA, QStringLiteral("1000"));
    QTest::mouseClick(entries().at(0), Qt::LeftButton);
    QTest::mouseClick(entries().at(1), Qt::LeftButton);
    QCOMPARE(diameter->text(), QStringLiteral("219"));
    QCOMPARE(sideA->text(), QStringLiteral("1000"));
}

QTEST_MAIN(TestInsulcoatBody)
#include "tst_insulcoatbody.moc"
