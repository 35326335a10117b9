// The navigation body: the entries' looks, the page shown and the window
// size requested on each click.

#include "pcxbody.h"
#include "pcxcalcresultwidget.h"
#include "sharedconstants.h"
#include "vxclicklabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

const QColor Accent(0, 144, 250);
const QColor Black(0, 0, 0);

QList<VxClickLabel *> selectLabels(PcxBody &body)
{
    return body.findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
}

// Entry k's column is item 2k of the navigation row (a spacing follows each
// column); the bar sits under the select label.
QLabel *underlineBar(PcxBody &body, int k)
{
    QLayout *row = selectLabels(body).first()->parentWidget()->layout();
    return qobject_cast<QLabel *>(row->itemAt(2 * k)->layout()->itemAt(1)->widget());
}

QStackedWidget *pageStack(PcxBody &body)
{
    return body.findChild<QStackedWidget *>();
}

QList<QLineEdit *> inputFields(QWidget *page)
{
    return page->findChildren<QLineEdit *>(QStringLiteral("lineEdit"), Qt::FindDirectChildrenOnly);
}

void verifySelected(PcxBody &body, int selected)
{
    const QList<VxClickLabel *> labels = selectLabels(body);
    for (int k = 0; k < labels.size(); ++k) {
        const bool on = k == selected;
        QCOMPARE(labels[k]->palette().color(labels[k]->foregroundRole()), on ? Accent : Black);
        QCOMPARE(underlineBar(body, k)->styleSheet(), on ? SelectedBarStyle : UnselectedBarStyle);
    }
    QCOMPARE(pageStack(body)->currentIndex(), selected);
}

int windowHeightFor(int entry)
{
    return entry >= 3 ? 540 : 460;
}

} // namespace

class TestPcxBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsOnRectangularPage();
    void entries_data();
    void entries();
    void clicks_data();
    void clicks();
    void valuesSurviveSwitching();

private:
    PcxBody *m_body = nullptr;
};

void TestPcxBody::init()
{
    m_body = new PcxBody(nullptr);
    m_body->resize(436, 502);
    m_body->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_body));
}

void TestPcxBody::cleanup()
{
    delete m_body;
    m_body = nullptr;
}

void TestPcxBody::startsOnRectangularPage()
{
    QSignalSpy spy(m_body, &PcxBody::signleResizeWidget);
    QCoreApplication::processEvents();
    verifySelected(*m_body, 0);
    QVERIFY(pageStack(*m_body)->currentWidget()->inherits("PfxRectangularStakeWidget"));
    QVERIFY(spy.isEmpty());
}

void TestPcxBody::entries_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<QString>("page");

    QTest::newRow("rectangular") << 0 << QStringLiteral(" 矩形桩") << 52
                                 << QStringLiteral("PfxRectangularStakeWidget");
    QTest::newRow("circular") << 1 << QStringLiteral(" 圆形柱") << 52
                              << QStringLiteral("PfxCirculeStakeWidget");
    QTest::newRow("ball bottom") << 2 << QStringLiteral("圆形柱(球冠底)") << 91
                                 << QStringLiteral("PfxCirculeBallStakeWidget");
    QTest::newRow("well pile I") << 3 << QStringLiteral(" 井桩\u2160") << 52
                                 << QStringLiteral("PfxWellPile1StakeWidget");
    QTest::newRow("well pile II") << 4 << QStringLiteral(" 井桩\u2161") << 52
                                  << QStringLiteral("PfxWellPile2StakeWidget");
}

void TestPcxBody::entries()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(int, barWidth);
    QFETCH(QString, page);

    VxClickLabel *label = selectLabels(*m_body)[entry];
    QLabel *bar = underlineBar(*m_body, entry);
    QCOMPARE(label->text(), text);
    QCOMPARE(bar->size(), QSize(barWidth, 2));
    // Every bar shows on one line under its text, inside the navigation row.
    QLabel *firstBar = underlineBar(*m_body, 0);
    QCOMPARE(bar->y(), firstBar->y());
    QVERIFY(bar->y() > label->geometry().bottom());
    QVERIFY(bar->geometry().bottom() < bar->parentWidget()->height());

    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(pageStack(*m_body)->currentWidget()->inherits(page.toLatin1()));
}

void TestPcxBody::clicks_data()
{
    QTest::addColumn<QList<int>>("clicks");

    QTest::newRow("well pile I grows, rectangular shrinks") << QList<int>{3, 0};
    QTest::newRow("well pile II grows, ball bottom shrinks") << QList<int>{4, 2};
    QTest::newRow("between the well piles") << QList<int>{3, 4, 3};
    QTest::newRow("circular") << QList<int>{1};
    QTest::newRow("selected entry again") << QList<int>{0, 0};
    QTest::newRow("selected well pile again") << QList<int>{4, 4, 1, 1};
}

void TestPcxBody::clicks()
{
    QFETCH(QList<int>, clicks);

    QSignalSpy spy(m_body, &PcxBody::signleResizeWidget);
    for (int i = 0; i < clicks.size(); ++i) {
        const int entry = clicks[i];
        QTest::mouseClick(selectLabels(*m_body)[entry], Qt::LeftButton);
        verifySelected(*m_body, entry);
        QCOMPARE(spy.size(), i + 1);
        QCOMPARE(spy.last(), (QList<QVariant>{442, windowHeightFor(entry)}));
    }
}

void TestPcxBody::valuesSurviveSwitching()
{
    const QList<VxClickLabel *> labels = selectLabels(*m_body);
    QWidget *rectangular = pageStack(*m_body)->widget(0);
    QWidget *wellPile = pageStack(*m_body)->widget(3);
    const QStringList inputs{QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("0.5"),
                             QStringLiteral("0.4"), QStringLiteral("0.5")};
    for (int i = 0; i < inputs.size(); ++i)
        QTest::keyClicks(inputFields(rectangular)[i], inputs[i]);
    QTest::mouseClick(rectangular->findChild<QPushButton *>(QStringLiteral("calcButton")),
                      Qt::LeftButton);
    auto *results = rectangular->findChild<PcxCalcResultWidget *>();
    QLineEdit *pileLength = results->findChildren<QLineEdit *>().first();
    QCOMPARE(pileLength->text(), QStringLiteral("21.00"));

    QTest::mouseClick(labels[3], Qt::LeftButton);
    QTest::keyClicks(inputFields(wellPile)[0], QStringLiteral("7"));
    QTest::mouseClick(labels[0], Qt::LeftButton);
    QTest::mouseClick(labels[3], Qt::LeftButton);
    QTest::mouseClick(labels[0], Qt::LeftButton);

    for (int i = 0; i < inputs.size(); ++i)
        QCOMPARE(inputFields(rectangular)[i]->text(), inputs[i]);
    QCOMPARE(pileLength->text(), QStringLiteral("21.00"));
    QCOMPARE(inputFields(wellPile)[0]->text(), QStringLiteral("7"));
}

QTEST_MAIN(TestPcxBody)
#include "tst_pcxbody.moc"
