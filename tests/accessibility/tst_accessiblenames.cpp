// What a screen reader would say for each control of both programs.

#include "insulcoatkinds.h"
#include "insulcoatmainwindow.h"
#include "pcxmainwidget.h"
#include "pilekinds.h"
#include "vxclicklabel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QtTest>

namespace {

// Returns a new window of either program, which the caller owns and each test holds in a
// QScopedPointer. The static_cast gives the conditional operator one pointer type, since
// PcxMainWidget and InsulcoatMainWindow share only QWidget.
QWidget *createWindow(bool pile)
{
    return pile ? static_cast<QWidget *>(new PcxMainWidget) : new InsulcoatMainWindow;
}

// The test expects one line edit per input and one per result, so this is the number of fields a
// page built from the kind should carry.
int fieldCount(const KindDescription &kind)
{
    return int(kind.inputs.size() + kind.results.size());
}

// A page per pile kind; the painting calculator's pipe and duct pages and one
// fittings page, whose fields serve every fitting.
int expectedFields(bool pile)
{
    // Each pile kind has a page of its own, so the expected fields are the sum over all kinds.
    int fields = 0;
    if (pile) {
        for (const KindDescription *kind : PileKinds::all())
            fields += fieldCount(*kind);
        return fields;
    }
    // The fittings share a page: a field per caption, the results once.
    QSet<QString> fittingInputs;
    // The set merges captions that several fittings share, so a caption asked for by two fittings
    // adds one field. The results are counted from the first fitting only, because the shared page
    // shows them once.
    for (const KindDescription *fitting : InsulcoatKinds::fittings()) {
        for (const InputDescription &input : fitting->inputs)
            fittingInputs << input.caption;
    }
    return fieldCount(InsulcoatKinds::pipe()) + fieldCount(InsulcoatKinds::duct()) +
           fittingInputs.size() + int(InsulcoatKinds::fittings().front()->results.size());
}

// Used as the expected count for controls that appear once on every pile page.
int pileKinds()
{
    return int(PileKinds::all().size());
}

// The pile kinds that have a result of that name.
int pileKindsWithResult(const QString &name)
{
    // Counts matches rather than kinds, so a kind with two results of the same name would add 2.
    int kinds = 0;
    for (const KindDescription *kind : PileKinds::all()) {
        for (const ResultDescription &result : kind->results)
            kinds += result.name() == name ? 1 : 0;
    }
    return kinds;
}

// Yields an empty string when Qt gives no accessibility interface, so the emptiness check in
// everyControlHasAName fails instead of dereferencing null.
QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void fieldsAreNamedAfterTheirCaptions_data();
    void fieldsAreNamedAfterTheirCaptions();
    void knownNames_data();
    void knownNames();
    void copyButtonsSayWhatTheyCopy();
};

// The pile row builds PcxMainWidget and the other builds InsulcoatMainWindow, as createWindow
// decides.
void TestAccessibleNames::everyControlHasAName_data()
{
    QTest::addColumn<bool>("pile");
    QTest::newRow("Pilecalc") << true;
    QTest::newRow("Insulcoat") << false;
}

// Collects the line edits, buttons and click labels. The size guard stops a window that built no
// controls from passing with nothing checked. Names are trimmed, so a name of blanks alone counts
// as missing. The failure message gives the control's class.
void TestAccessibleNames::everyControlHasAName()
{
    QFETCH(bool, pile);
    QScopedPointer<QWidget> window(createWindow(pile));
    QList<QWidget *> controls;
    for (QLineEdit *w : window->findChildren<QLineEdit *>())
        controls << w;
    for (QAbstractButton *w : window->findChildren<QAbstractButton *>())
        controls << w;
    for (VxClickLabel *w : window->findChildren<VxClickLabel *>())
        controls << w;
    QVERIFY(controls.size() > 10);
    for (QWidget *control : qAsConst(controls)) {
        QVERIFY2(!spokenName(control).trimmed().isEmpty(),
                 qPrintable(QString::fromLatin1(control->metaObject()->className())));
    }
}

void TestAccessibleNames::fieldsAreNamedAfterTheirCaptions_data()
{
    // Reuses the same two rows, one per program.
    everyControlHasAName_data();
}

// Each line edit must be the buddy of some QLabel, and the last such label found is taken. A
// trailing ASCII colon is chopped: caption "桩体积:" gives the expected name "桩体积". The final total
// against expectedFields catches an extra or missing field even when every name matches.
void TestAccessibleNames::fieldsAreNamedAfterTheirCaptions()
{
    QFETCH(bool, pile);
    QScopedPointer<QWidget> window(createWindow(pile));
    int fields = 0;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        QLabel *caption = nullptr;
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->buddy() == edit)
                caption = label;
        }
        QVERIFY2(caption, qPrintable(spokenName(edit)));
        QString expected = caption->text();
        if (expected.endsWith(QLatin1Char(':')))
            expected.chop(1);
        QCOMPARE(spokenName(edit), expected);
        ++fields;
    }
    QCOMPARE(fields, expectedFields(pile));
}

// The class name is compared exactly with metaObject()->className(), so a subclass does not count
// as its base. The count must match exactly, so a duplicated control fails as a missing one does.
void TestAccessibleNames::knownNames_data()
{
    QTest::addColumn<bool>("pile");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::newRow("pile close cross") << true << "VxClickLabel"
                                      << "关闭" << 1;
    // VxClickLabel::setText trims the leading blank of navigation entries, so the spoken name has
    // none.
    QTest::newRow("pile entry without blank") << true << "VxClickLabel"
                                              << "井桩Ⅱ" << 1;
    // One of each on every pile page.
    QTest::newRow("pile feedback links") << true << "VxClickLabel"
                                         << "反馈" << pileKinds();
    QTest::newRow("pile count fields") << true << "QLineEdit"
                                       << "桩根数" << pileKinds();
    // The expected count comes from the kind descriptions, not a fixed number, so it follows any
    // kind that gains or loses this result.
    QTest::newRow("pile earthwork results")
        << true << "QLineEdit"
        << "土方体积" << pileKindsWithResult(QStringLiteral("土方体积"));
    QTest::newRow("pile calculate buttons") << true << "QPushButton"
                                            << "计算" << pileKinds();
    QTest::newRow("pile entry with parentheses") << true << "VxClickLabel"
                                                 << "挖孔桩(护壁)" << 1;
    QTest::newRow("pile lining result") << true << "QLineEdit"
                                        << "护壁体积" << 1;
    QTest::newRow("painting close cross") << false << "VxClickLabel"
                                          << "关闭" << 1;
    QTest::newRow("painting duct entry") << false << "VxClickLabel"
                                         << "暖通刷油绝热" << 1;
    QTest::newRow("painting thickness fields") << false << "QLineEdit"
                                               << "保温厚度δ(mm)" << 3;
    QTest::newRow("painting outer area") << false << "QLineEdit"
                                         << "管道外表面积(m2)" << 1;
    QTest::newRow("painting copy all") << false << "QPushButton"
                                       << "全部复制" << 3;
    QTest::newRow("painting fittings entry") << false << "VxClickLabel"
                                             << "管件刷油绝热" << 1;
}

void TestAccessibleNames::knownNames()
{
    QFETCH(bool, pile);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(int, count);
    QScopedPointer<QWidget> window(createWindow(pile));
    int found = 0;
    // Walks every descendant widget, not just direct children, so controls inside the stacked
    // pages are counted too.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (QLatin1String(w->metaObject()->className()) == className && spokenName(w) == name)
            ++found;
    }
    QCOMPARE(found, count);
}

// Each button labelled "复制" should describe the result it copies. Both lists are sorted, so the
// order of findChildren does not matter. Duplicates still count: "保温体积(m3)" three times and
// "保温层表面积(m2)" twice, nine buttons in all.
void TestAccessibleNames::copyButtonsSayWhatTheyCopy()
{
    InsulcoatMainWindow window;
    QStringList descriptions;
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("复制"))
            descriptions << QAccessible::queryAccessibleInterface(button)->text(
                QAccessible::Description);
    }
    descriptions.sort();
    QStringList expected({QStringLiteral("管道外表面积(m2)"), QStringLiteral("保温层表面积(m2)"),
                          QStringLiteral("保温体积(m3)"), QStringLiteral("保温前面积(m2)"),
                          QStringLiteral("保温层表面积(m2)"), QStringLiteral("保温体积(m3)"),
                          QStringLiteral("防腐面积(m2)"), QStringLiteral("保护层面积(m2)"),
                          QStringLiteral("保温体积(m3)")});
    expected.sort();
    QCOMPARE(descriptions, expected);
}

// QTEST_MAIN builds a QApplication, which the widget windows need.
QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
