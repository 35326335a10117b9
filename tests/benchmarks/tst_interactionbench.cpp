// How long the user waits: one calculation from the button press to the
// result texts, one page switch with the window's resize, and what building
// each pile page adds to the start-up (a page built from its description
// alone should cost no more than a page class of its own).

#include "insulcoatmainwindow.h"
#include "kinddescription.h"
#include "pcxmainwidget.h"
#include "pfxkindstakewidget.h"
#include "pilekinds.h"
#include "pilepagefactory.h"
#include "vxclicklabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Selects an entry, types the inputs and returns the page shown.
QWidget *preparePage(QWidget *window, int entry, const QStringList &inputs)
{
    const auto entries = window->findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
    QTest::mouseClick(entries.at(entry), Qt::LeftButton);
    QWidget *page = window->findChild<QStackedWidget *>()->currentWidget();
    int i = 0;
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (!edit->isReadOnly())
            QTest::keyClicks(edit, inputs.value(i++));
    }
    return page;
}

QStringList resultTexts(QWidget *page)
{
    QStringList texts;
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (edit->isReadOnly())
            texts << edit->text();
    }
    return texts;
}

} // namespace

class TestInteractionBench : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calculation_data();
    void calculation();
    void pageSwitchWithResize();
    void pilePageBuilt_data();
    void pilePageBuilt();
};

void TestInteractionBench::calculation_data()
{
    QTest::addColumn<bool>("pile");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("firstResult");
    QTest::newRow("well pile II") << true << 4
                                  << QStringList{"2", "8", "1.2", "0.6", "0.5", "1.2", "2"}
                                  << "20.60";
    QTest::newRow("pipe") << false << 0 << QStringList{"219", "50", "100"} << "68.80";
}

void TestInteractionBench::calculation()
{
    QFETCH(bool, pile);
    QFETCH(int, entry);
    QFETCH(QStringList, inputs);
    QFETCH(QString, firstResult);
    QScopedPointer<QWidget> window(pile ? static_cast<QWidget *>(new PcxMainWidget)
                                        : new InsulcoatMainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    QWidget *page = preparePage(window.data(), entry, inputs);
    auto *calc = page->findChild<QPushButton *>(QStringLiteral("calcButton"));
    QStringList texts;
    QBENCHMARK
    {
        QTest::mouseClick(calc, Qt::LeftButton);
        texts = resultTexts(page);
    }
    QVERIFY(texts.contains(firstResult));
}

void TestInteractionBench::pageSwitchWithResize()
{
    PcxMainWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto entries = window.findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
    QBENCHMARK
    {
        QTest::mouseClick(entries.at(3), Qt::LeftButton);
        QCoreApplication::processEvents(); // the layout follows the new size
        QTest::mouseClick(entries.at(0), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QCOMPARE(window.size(), QSize(442, 460));
}

void TestInteractionBench::pilePageBuilt_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("generic");
    for (size_t k = 0; k < PileKinds::all().size(); ++k) {
        const QString id = PileKinds::all()[k]->id;
        QTest::newRow(qPrintable(id)) << int(k) << false;
        // The same kind on the page that a kind without a class of its own gets.
        QTest::newRow(qPrintable(id + QStringLiteral(", generic page"))) << int(k) << true;
    }
}

void TestInteractionBench::pilePageBuilt()
{
    QFETCH(int, kind);
    QFETCH(bool, generic);
    const KindDescription &description = *PileKinds::all().at(size_t(kind));
    QWidget parent;
    QBENCHMARK
    {
        // Built, polished and laid out as the first paint needs it.
        QScopedPointer<QWidget> page(generic ? new PfxKindStakeWidget(description, &parent)
                                             : createPilePage(description, &parent));
        page->ensurePolished();
        page->adjustSize();
    }
}

QTEST_MAIN(TestInteractionBench)
#include "tst_interactionbench.moc"
