// The result panel: where each index lands, how a calculation is shown, and
// the feedback link's two attempts at opening the feedback page, then the
// address shown to copy.

#include "browserlauncher.h"
#include "feedbackurl.h"
#include "kinddescription.h"
#include "modalcloser.h"
#include "pcxcalcresultwidget.h"
#include "pilekinds.h"
#include "resultfield.h"
#include "vxclicklabel.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

namespace {

// Stands in for the desktop's URL handler, so nothing real is opened.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Each URL the handler received, in order. The tests compare it with a one-element list, so a
    // second open would fail them.
    QList<QUrl> opened;

public Q_SLOTS:
    // Registered by the string "open" in setUrlHandler, so QDesktopServices calls it by name; it
    // must stay a slot taking a const QUrl reference.
    void open(const QUrl &url) { opened << url; }
};

// Each URL passed to the fallback launcher; init empties it before every test.
QStringList fallbackCalls;
// What recordFallback reports back. False makes the panel go on to show the address in a message
// box.
bool fallbackStarts = true;

// Installed with setBrowserLauncher in init in place of the real launcher, so no browser is
// started; it reports success as fallbackStarts says.
bool recordFallback(const QString &url)
{
    fallbackCalls << url;
    return fallbackStarts;
}

// Catches each message box as it is shown, before anything can close it, and
// notes its parent and how its text reacts to mouse and keyboard.
class MessageBoxWatcher : public QObject
{
public:
    // Installed on the application, so every object's events, each message box's included, pass
    // through eventFilter; Qt drops the filter when the watcher is destroyed.
    MessageBoxWatcher() { qApp->installEventFilter(this); }

    // The three lists grow together, one entry per box shown, so index 0 of each describes the
    // same box.
    QList<QWidget *> parents;
    QStringList texts;
    QList<Qt::TextInteractionFlags> labelFlags;

protected:
    // Returns false on every path, so no event is consumed: the box still shows and ModalCloser
    // can still close it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // qobject_cast gives null for anything that is not a QMessageBox, so other widgets' Show
        // events are skipped.
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            // qt_msgbox_label is the object name Qt gives a message box's text label. If it is
            // missing, an empty text and NoTextInteraction are still appended, which keeps the
            // lists the same length.
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            parents << box->parentWidget();
            texts << (label ? label->text() : QString());
            labelFlags << (label ? label->textInteractionFlags() : Qt::NoTextInteraction);
        }
        return false;
    }
};

// Gives null when item 1 is not a grid layout, which the callers check with QVERIFY.
QGridLayout *resultGrid(PcxCalcResultWidget &panel)
{
    // The panel's layout holds the title row, then the grid.
    return qobject_cast<QGridLayout *>(panel.layout()->itemAt(1)->layout());
}

// Found by object name. The tests index this list by result index, so they rely on the fields
// being created in index order.
QList<QLineEdit *> resultFields(PcxCalcResultWidget &panel)
{
    return panel.findChildren<QLineEdit *>(QStringLiteral("lineEdit"));
}

// A rectangular pile calculation whose four figures all differ.
Calculation rectangularExample()
{
    // Inputs 2, 10, 0.5, 0.4 and 0.5 give the figures 21.00, 4.20, 0.40 and 4.20, as
    // clearToolTipsKeepsFigures checks.
    return calculate(PileKinds::rectangular(), QString("2 10 0.5 0.4 0.5").split(QLatin1Char(' ')))
        .calculation;
}

// A kind described here only, with `count` results captioned "结果1:"….
KindDescription kindWithResults(int count)
{
    // Everything but the results keeps its default value; only the result count and captions
    // matter to the grid tests.
    KindDescription kind;
    for (int r = 1; r <= count; ++r)
        kind.results.push_back({QStringLiteral("结果%1:").arg(r), QStringLiteral("V"),
                                QStringLiteral("m³"), QStringLiteral("N")});
    return kind;
}

} // namespace

class TestPcxCalcResultWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Resets both globals and the recorder, then swaps in recordFallback, keeping the launcher it
    // replaces for cleanup.
    void init();
    void cleanup();

    void setResultText_data();
    void setResultText();
    void outOfRangeIndexChangesNothing_data();
    void outOfRangeIndexChangesNothing();
    void emptyTextClearsField();
    void resultFieldsRefuseTyping();
    void showCalculation_data();
    void showCalculation();
    void clearToolTipsKeepsFigures();
    void anyNumberOfResults_data();
    void anyNumberOfResults();

    void openedFeedbackPageSkipsFallback();
    void failedOpenFallsBackOnce_data();
    void failedOpenFallsBackOnce();
    void releaseOutsideLinkOpensNothing();

private:
    // A member, so it outlives each test while the https handler points at it; cleanup unsets that
    // handler.
    UrlRecorder m_recorder;
    BrowserLauncher m_previousLauncher = nullptr;
};

void TestPcxCalcResultWidget::init()
{
    fallbackCalls.clear();
    fallbackStarts = true;
    m_recorder.opened.clear();
    m_previousLauncher = setBrowserLauncher(&recordFallback);
}

void TestPcxCalcResultWidget::cleanup()
{
    // Unsetting also runs after tests that never set a handler, so no test's handler reaches the
    // next one.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    setBrowserLauncher(m_previousLauncher);
}

void TestPcxCalcResultWidget::setResultText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("caption");

    // Fields sit in odd columns with their captions one column to the left: indexes 0 and 1 fill
    // column 1, and indexes 2 and 3 fill column 3.
    QTest::newRow("0 pile length") << 0 << 0 << 1 << QStringLiteral("桩长度:");
    QTest::newRow("1 pile volume, second row") << 1 << 1 << 1 << QStringLiteral("桩体积:");
    QTest::newRow("2 section area, first row") << 2 << 0 << 3 << QStringLiteral("截面面积:");
    QTest::newRow("3 earthwork volume") << 3 << 1 << 3 << QStringLiteral("土方体积");
}

void TestPcxCalcResultWidget::setResultText()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, caption);

    PcxCalcResultWidget panel(nullptr);
    // Only one field is written, so every other field must stay empty.
    panel.setResultText(index, QStringLiteral("12.34"));

    QGridLayout *grid = resultGrid(panel);
    QVERIFY(grid);
    auto *captionLabel = qobject_cast<QLabel *>(grid->itemAtPosition(row, column - 1)->widget());
    auto *target = qobject_cast<QLineEdit *>(grid->itemAtPosition(row, column)->widget());
    QVERIFY(captionLabel && target);
    QCOMPARE(captionLabel->text(), caption);
    for (QLineEdit *field : resultFields(panel))
        QCOMPARE(field->text(), field == target ? QStringLiteral("12.34") : QString());
}

void TestPcxCalcResultWidget::outOfRangeIndexChangesNothing_data()
{
    QTest::addColumn<int>("index");
    // Index 4 is just past the four results, and -1 lies before them.
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
}

void TestPcxCalcResultWidget::outOfRangeIndexChangesNothing()
{
    QFETCH(int, index);
    PcxCalcResultWidget panel(nullptr);
    const QStringList before{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d")};
    // Every field is filled first, so a stray write to any of them would show as changed text.
    for (int i = 0; i < before.size(); ++i)
        panel.setResultText(i, before[i]);

    panel.setResultText(index, QStringLiteral("9.99"));

    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(resultFields(panel)[i]->text(), before[i]);
}

void TestPcxCalcResultWidget::emptyTextClearsField()
{
    PcxCalcResultWidget panel(nullptr);
    panel.setResultText(2, QStringLiteral("1.57"));
    // A null string is how a result is cleared.
    panel.setResultText(2, QString());
    QCOMPARE(resultFields(panel)[2]->text(), QString());
}

void TestPcxCalcResultWidget::resultFieldsRefuseTyping()
{
    PcxCalcResultWidget panel(nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setResultText(0, QStringLiteral("21.00"));
    for (QLineEdit *field : resultFields(panel)) {
        const QString before = field->text();
        // Typing and then Backspace leave a read-only field as it was, the empty fields included.
        QTest::keyClicks(field, QStringLiteral("7"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), before);
    }
}

void TestPcxCalcResultWidget::showCalculation_data()
{
    // Reuses the same rows; the caption column is not read here.
    setResultText_data();
}

void TestPcxCalcResultWidget::showCalculation()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);

    PcxCalcResultWidget panel(nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *target =
        qobject_cast<QLineEdit *>(resultGrid(panel)->itemAtPosition(row, column)->widget());
    QVERIFY(target);
    QCOMPARE(panel.resultFields().at(index), target);
    // An earlier figure, since grown stale and scrolled to its end.
    target->setText(QStringLiteral("12345678901234567890.00"));
    setResultStale(target, true);

    const Calculation calculation = rectangularExample();
    QCOMPARE(int(calculation.results.size()), 4);
    panel.showCalculation(calculation);

    const ResultLine &line = calculation.results.at(size_t(index));
    QCOMPARE(target->text(), line.text);
    QCOMPARE(target->toolTip(), line.toolTip());
    QCOMPARE(target->cursorPosition(), 0);
    QVERIFY(!isResultStale(target));
    QCOMPARE(target->palette().color(QPalette::Text), panel.palette().color(QPalette::Text));
}

void TestPcxCalcResultWidget::clearToolTipsKeepsFigures()
{
    PcxCalcResultWidget panel(nullptr);
    panel.showCalculation(rectangularExample());
    panel.clearToolTips();
    QStringList texts, toolTips;
    for (QLineEdit *field : panel.resultFields()) {
        texts << field->text();
        toolTips << field->toolTip();
    }
    QCOMPARE(texts, QString("21.00 4.20 0.40 4.20").split(QLatin1Char(' ')));
    QCOMPARE(toolTips, QStringList({QString(), QString(), QString(), QString()}));
}

void TestPcxCalcResultWidget::openedFeedbackPageSkipsFallback()
{
    // Routes https URLs to the recorder. fallbackStarts is false, so a fallback call would have
    // led to a message box, which the closer must not see.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_recorder, "open");
    fallbackStarts = false;
    ModalCloser closer;
    PcxCalcResultWidget panel(nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // The first VxClickLabel found is taken as the feedback link.
    QTest::mouseClick(panel.findChild<VxClickLabel *>(), Qt::LeftButton);

    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(FeedbackUrl, QUrl::TolerantMode)});
    QVERIFY(fallbackCalls.isEmpty());
    QVERIFY(closer.seen().isEmpty());
}

void TestPcxCalcResultWidget::failedOpenFallsBackOnce_data()
{
    QTest::addColumn<bool>("starts");
    QTest::newRow("fallback browser starts") << true;
    QTest::newRow("fallback browser fails") << false;
}

void TestPcxCalcResultWidget::failedOpenFallsBackOnce()
{
    QFETCH(bool, starts);
    fallbackStarts = starts;
    // The offscreen platform has no desktop services: openUrl reports failure
    // without starting anything.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    // QtTest fails the test if this warning never appears, so the line also confirms that openUrl
    // was tried before the fallback.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not support.*openUrl"));
    MessageBoxWatcher watcher;
    ModalCloser closer;
    PcxCalcResultWidget panel(nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QTest::mouseClick(panel.findChild<VxClickLabel *>(), Qt::LeftButton);

    // Exactly one fallback attempt, with the address as a string, whether or not the browser
    // starts.
    QCOMPARE(fallbackCalls, QStringList{FeedbackUrl});
    if (starts) {
        QVERIFY(closer.seen().isEmpty());
        return;
    }
    // The address is shown, to be copied into a browser by hand.
    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen()[0].title, QStringLiteral("提示"));
    QVERIFY2(closer.seen()[0].text.endsWith(FeedbackUrl), qPrintable(closer.seen()[0].text));
    QCOMPARE(watcher.texts, QStringList{closer.seen()[0].text});
    // The box is parented to the panel, so it opens over the panel.
    QCOMPARE(watcher.parents, QList<QWidget *>{&panel});
    const Qt::TextInteractionFlags selectable =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    // value(0) gives empty flags when no box was seen, so the comparison fails rather than reading
    // past the list.
    QCOMPARE(watcher.labelFlags.value(0) & selectable, selectable);
}

void TestPcxCalcResultWidget::releaseOutsideLinkOpensNothing()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_recorder, "open");
    PcxCalcResultWidget panel(nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *link = panel.findChild<VxClickLabel *>();

    QTest::mousePress(link, Qt::LeftButton);
    // Released 5 px right of the link; a press and release only open the page when the release
    // falls on the link.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 5, link->height() / 2));

    QVERIFY(m_recorder.opened.isEmpty());
    QVERIFY(fallbackCalls.isEmpty());
}

void TestPcxCalcResultWidget::anyNumberOfResults_data()
{
    // Where each index sits: (row, column of its field); the results run
    // down the columns, the second column pair starting halfway.
    QTest::addColumn<int>("count");
    // Each QPoint holds the row in x and the column in y, the reverse of screen coordinates.
    QTest::addColumn<QVector<QPoint>>("cells");
    QTest::newRow("one") << 1 << QVector<QPoint>{{0, 1}};
    QTest::newRow("two, side by side") << 2 << QVector<QPoint>{{0, 1}, {0, 3}};
    QTest::newRow("three, the last beside the first")
        << 3 << QVector<QPoint>{{0, 1}, {1, 1}, {0, 3}};
    // The first column takes half the results, rounded up: for five that is rows 0 to 2 in column
    // 1, then rows 0 and 1 in column 3. For three it is two rows, then one.
    QTest::newRow("five, three rows")
        << 5 << QVector<QPoint>{{0, 1}, {1, 1}, {2, 1}, {0, 3}, {1, 3}};
    QTest::newRow("six") << 6 << QVector<QPoint>{{0, 1}, {1, 1}, {2, 1}, {0, 3}, {1, 3}, {2, 3}};
}

void TestPcxCalcResultWidget::anyNumberOfResults()
{
    QFETCH(int, count);
    QFETCH(QVector<QPoint>, cells);

    QWidget page;
    // The page owns the panel and deletes it when the page goes out of scope.
    auto *panel = new PcxCalcResultWidget(&page, kindWithResults(count));
    QGridLayout *grid = resultGrid(*panel);
    QVERIFY(grid);
    QCOMPARE(resultFields(*panel).size(), count);
    QCOMPARE(panel->resultFields().size(), count);
    // Every cell of the grid is a caption beside its field: no empty box.
    QCOMPARE(grid->count(), 2 * count);
    for (int index = 0; index < count; ++index) {
        const QPoint cell = cells[index];
        QLineEdit *field = panel->resultFields()[index];
        QCOMPARE(grid->itemAtPosition(cell.x(), cell.y())->widget(), field);
        auto *caption =
            qobject_cast<QLabel *>(grid->itemAtPosition(cell.x(), cell.y() - 1)->widget());
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("结果%1:").arg(index + 1));
        // The accessible name is the caption without its colon.
        QCOMPARE(field->accessibleName(), QStringLiteral("结果%1").arg(index + 1));

        panel->setResultText(index, QString::number(index));
        QCOMPARE(field->text(), QString::number(index));
    }
    // An index past the kind's results changes nothing.
    panel->setResultText(count, QStringLiteral("9"));
    for (int index = 0; index < count; ++index)
        QCOMPARE(panel->resultFields()[index]->text(), QString::number(index));
}

QTEST_MAIN(TestPcxCalcResultWidget)
#include "tst_pcxcalcresultwidget.moc"
