/*
 * Tests for VxClickLabel: its pointer cursor and colour style sheet, when a release counts as a
 * click, that its presses stop at the label, that setText also fills the Text4Zorb property, and
 * how entering and leaving restyle a text label but leave a picture label or empty text alone.
 * sendCrossing delivers bare enter and leave events directly. PressRecorder serves as a parent
 * that counts the presses reaching it.
 */
#include "vxclicklabel.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {
// Records presses that reach it, to prove the label swallows its own.
class PressRecorder : public QWidget
{
public:
    // pressDoesNotReachParent expects this counter to stay at zero.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

void sendCrossing(QWidget *widget, QEvent::Type type)
{
    // A bare QEvent of type Enter or Leave, sent synchronously and carrying no position.
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}
} // namespace

class TestVxClickLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void release_data();
    void release();
    void pressDoesNotReachParent();
    void textIsKeptInProperty();
    void crossingKeepsColour_data();
    void crossingKeepsColour();
    void pictureLabelKeepsStyleSheet();
    void emptyTextLeavesStyleSheetAlone();
};

void TestVxClickLabel::construction()
{
    VxClickLabel label(nullptr);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(label.text().isEmpty());
    QVERIFY(label.styleSheet().isEmpty());
    label.setTextColor(QColor(0, 144, 250));
    // setTextColor writes a rule ending in a semicolon; the hover rule in the crossing rows lacks
    // it.
    QCOMPARE(label.styleSheet(), QStringLiteral("VxClickLabel {color: #0090fa;}"));
}

void TestVxClickLabel::release_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("clicked");
    // The label is 60 x 20: its last column is 59 and its last row 19.
    QTest::newRow("left inside") << Qt::LeftButton << QPoint(30, 10) << true;
    QTest::newRow("left top-left corner") << Qt::LeftButton << QPoint(0, 0) << true;
    QTest::newRow("left last column and row") << Qt::LeftButton << QPoint(59, 19) << true;
    QTest::newRow("left just right of it") << Qt::LeftButton << QPoint(60, 10) << false;
    QTest::newRow("left just below it") << Qt::LeftButton << QPoint(30, 20) << false;
    QTest::newRow("left above it") << Qt::LeftButton << QPoint(30, -1) << false;
    QTest::newRow("right inside") << Qt::RightButton << QPoint(30, 10) << false;
    QTest::newRow("middle inside") << Qt::MiddleButton << QPoint(30, 10) << false;
}

void TestVxClickLabel::release()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, pos);
    QFETCH(bool, clicked);
    VxClickLabel label(nullptr);
    label.setFixedSize(60, 20);
    QSignalSpy spy(&label, &VxClickLabel::clicked);
    // The press is always at the centre; only the button and the release point vary.
    QTest::mousePress(&label, button, Qt::NoModifier, QPoint(30, 10));
    QTest::mouseRelease(&label, button, Qt::NoModifier, pos);
    QCOMPARE(spy.count(), clicked ? 1 : 0);
}

void TestVxClickLabel::pressDoesNotReachParent()
{
    PressRecorder parent;
    auto *label = new VxClickLabel(&parent);
    label->setGeometry(0, 0, 60, 20);
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The label consumes its own presses, so the parent counts none.
    QCOMPARE(parent.presses, 0);
}

void TestVxClickLabel::textIsKeptInProperty()
{
    VxClickLabel label(nullptr);
    label.setText(QStringLiteral("反馈"));
    QCOMPARE(label.text(), QStringLiteral("反馈"));
    QCOMPARE(label.property("Text4Zorb").toString(), QStringLiteral("反馈"));
    label.setText(QString());
    // After empty text the property is still set and holds an empty string, rather than being
    // removed.
    QVERIFY(label.property("Text4Zorb").isValid());
    QCOMPARE(label.property("Text4Zorb").toString(), QString());
}

void TestVxClickLabel::crossingKeepsColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("hover");
    QTest::addColumn<QString>("rest");
    // The hover rule drops the trailing semicolon that the resting rule has, so the exact strings
    // tell entering apart from leaving.
    QTest::newRow("accent") << QColor(0, 144, 250) << "VxClickLabel {color: #0090fa}"
                            << "VxClickLabel {color: #0090fa;}";
    QTest::newRow("black") << QColor(0, 0, 0) << "VxClickLabel {color: #000000}"
                           << "VxClickLabel {color: #000000;}";
}

void TestVxClickLabel::crossingKeepsColour()
{
    QFETCH(QColor, colour);
    QFETCH(QString, hover);
    QFETCH(QString, rest);
    VxClickLabel label(nullptr);
    label.setText(QStringLiteral(" 矩形桩"));
    label.setTextColor(colour);
    // The underline and a 13-pixel size are set before entering; entering removes the underline
    // but must keep the size.
    QFont underlined = label.font();
    underlined.setUnderline(true);
    underlined.setPixelSize(13);
    label.setFont(underlined);
    QSignalSpy entered(&label, &VxClickLabel::enterLabel);
    QSignalSpy left(&label, &VxClickLabel::leaveLabel);

    sendCrossing(&label, QEvent::Enter);
    QCOMPARE(label.styleSheet(), hover);
    QVERIFY(!label.font().underline());
    QCOMPARE(label.font().pixelSize(), 13);
    QCOMPARE(entered.count(), 1);

    sendCrossing(&label, QEvent::Leave);
    QCOMPARE(label.styleSheet(), rest);
    QCOMPARE(left.count(), 1);
}

void TestVxClickLabel::pictureLabelKeepsStyleSheet()
{
    VxClickLabel label(nullptr);
    QPixmap cross(11, 11);
    cross.fill(Qt::transparent);
    // With a picture and no text, entering and leaving still emit both signals but leave the style
    // sheet untouched.
    label.setPixmap(cross);
    QSignalSpy entered(&label, &VxClickLabel::enterLabel);
    QSignalSpy left(&label, &VxClickLabel::leaveLabel);
    sendCrossing(&label, QEvent::Enter);
    sendCrossing(&label, QEvent::Leave);
    QVERIFY(label.styleSheet().isEmpty());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(left.count(), 1);
    // The picture survives the crossing.
    QVERIFY(!label.pixmap(Qt::ReturnByValue).isNull());
}

void TestVxClickLabel::emptyTextLeavesStyleSheetAlone()
{
    VxClickLabel label(nullptr);
    label.setText(QStringLiteral("x"));
    label.setTextColor(QColor(0, 0, 0));
    // The colour rule was written while text was present; after the text is cleared, entering
    // leaves that resting rule as it is.
    label.setText(QString());
    sendCrossing(&label, QEvent::Enter);
    QCOMPARE(label.styleSheet(), QStringLiteral("VxClickLabel {color: #000000;}"));
}

QTEST_MAIN(TestVxClickLabel)
#include "tst_vxclicklabel.moc"
