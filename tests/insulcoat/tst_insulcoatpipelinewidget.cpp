#include "insulcoatpipelinewidget.h"
#include "pagedriver.h"

#include <QLabel>
#include <QtTest>

class TestInsulcoatPipelineWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void calculatesTypedInputs_data();
    void calculatesTypedInputs();
    void emptyInputLeavesResults_data();
    void emptyInputLeavesResults();
    void resultFieldsRefuseTyping();
    void copyButtonsCopyTheirRows_data();
    void copyButtonsCopyTheirRows();
    void directCallCopiesNothing();
    void tabVisitsInputsResultsThenButtons();
    void showsItsDrawing();

private:
    InsulcoatPipelineWidget *page = nullptr;
    PageDriver driver() const { return PageDriver(page, 3); }
};

static const QStringList PipeExample{QStringLiteral("219"), QStringLiteral("50"),
                                     QStringLiteral("100")};
static const QStringList PipeExampleResults{QStringLiteral("68.80"), QStringLiteral("104.36"),
                                            QStringLiteral("4.39")};

void TestInsulcoatPipelineWidget::initTestCase()
{
    Q_INIT_RESOURCE(insulcoatresources);
}

void TestInsulcoatPipelineWidget::init()
{
    page = new InsulcoatPipelineWidget(nullptr);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

void TestInsulcoatPipelineWidget::cleanup()
{
    delete page;
    page = nullptr;
}

void TestInsulcoatPipelineWidget::calculatesTypedInputs_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("d219 thickness50 L100") << PipeExample << PipeExampleResults;
    QTest::newRow("d108 thickness40 L12.5")
        << QStringList{"108", "40", "12.5"} << QStringList{"4.24", "7.86", "0.24"};
    QTest::newRow("zero thickness")
        << QStringList{"219", "0", "100"} << QStringList{"68.80", "71.38", "0.00"};
    QTest::newRow("only the allowance")
        << QStringList{"0", "0", "10"} << QStringList{"0.00", "0.26", "0.00"};
    QTest::newRow("zero length") << QStringList{"219", "50", "0"}
                                 << QStringList{"0.00", "0.00", "0.00"};
    // The validator drops the sign and the third decimal as they are typed.
    QTest::newRow("refused keystrokes")
        << QStringList{"-219", "50.001", "100"} << PipeExampleResults;
}

void TestInsulcoatPipelineWidget::calculatesTypedInputs()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    driver().typeInputs(typed);
    driver().calculate();
    QCOMPARE(driver().resultTexts(), expected);
    // Nothing accumulates between presses.
    driver().calculate();
    QCOMPARE(driver().resultTexts(), expected);
}

void TestInsulcoatPipelineWidget::emptyInputLeavesResults_data()
{
    QTest::addColumn<QStringList>("typed");
    // Each row would change every result if it were computed.
    QTest::newRow("d empty") << QStringList{"", "40", "12.5"};
    QTest::newRow("thickness empty, outer area included") << QStringList{"108", "", "12.5"};
    QTest::newRow("L empty") << QStringList{"108", "40", ""};
    QTest::newRow("all empty") << QStringList{"", "", ""};
}

void TestInsulcoatPipelineWidget::emptyInputLeavesResults()
{
    QFETCH(QStringList, typed);
    driver().typeInputs(PipeExample);
    driver().calculate();
    driver().typeInputs(typed);
    driver().calculate();
    QCOMPARE(driver().resultTexts(), PipeExampleResults);
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("68.80\t104.36\t4.39"));
}

void TestInsulcoatPipelineWidget::resultFieldsRefuseTyping()
{
    for (QLineEdit *result : driver().results()) {
        QTest::keyClicks(result, QStringLiteral("12"));
        QCOMPARE(result->text(), QString());
    }
}

void TestInsulcoatPipelineWidget::copyButtonsCopyTheirRows_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("row"); // -1 for copy-all
    QTest::addColumn<QString>("expected");
    QTest::newRow("outer area") << true << 0 << QStringLiteral("68.80");
    QTest::newRow("insulation area") << true << 1 << QStringLiteral("104.36");
    QTest::newRow("insulation volume") << true << 2 << QStringLiteral("4.39");
    QTest::newRow("copy all") << true << -1 << QStringLiteral("68.80\t104.36\t4.39");
    QTest::newRow("outer area, empty") << false << 0 << QString();
    QTest::newRow("insulation area, empty") << false << 1 << QString();
    QTest::newRow("insulation volume, empty") << false << 2 << QString();
    QTest::newRow("copy all, empty") << false << -1 << QStringLiteral("\t\t");
}

void TestInsulcoatPipelineWidget::copyButtonsCopyTheirRows()
{
    QFETCH(bool, calculated);
    QFETCH(int, row);
    QFETCH(QString, expected);
    if (calculated) {
        driver().typeInputs(PipeExample);
        driver().calculate();
    }
    QPushButton *button = row < 0 ? driver().copyAllButton() : driver().rowCopyButtons().at(row);
    for (int press = 0; press < 2; ++press) {
        setClipboardText(QStringLiteral("before"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clipboardText(), expected);
    }
    const QStringList unchanged = calculated ? PipeExampleResults : QStringList{"", "", ""};
    QCOMPARE(driver().resultTexts(), unchanged);
}

void TestInsulcoatPipelineWidget::directCallCopiesNothing()
{
    driver().typeInputs(PipeExample);
    driver().calculate();
    setClipboardText(QStringLiteral("before"));
    QVERIFY(QMetaObject::invokeMethod(page, "copyData"));
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

void TestInsulcoatPipelineWidget::tabVisitsInputsResultsThenButtons()
{
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    const PageDriver d = driver();
    QList<QWidget *> expected;
    for (QLineEdit *edit : d.fields())
        expected << edit;
    expected << d.calcButton() << d.copyAllButton();
    for (QPushButton *button : d.rowCopyButtons())
        expected << button;
    QCOMPARE(tabSequence(d.inputs().first()), expected);
}

void TestInsulcoatPipelineWidget::showsItsDrawing()
{
    QPixmap drawing;
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            drawing = label->pixmap(Qt::ReturnByValue);
    }
    QCOMPARE(drawing.size() / drawing.devicePixelRatio(), QSize(140, 140));
}

QTEST_MAIN(TestInsulcoatPipelineWidget)
#include "tst_insulcoatpipelinewidget.moc"
