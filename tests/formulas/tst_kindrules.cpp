#include "calculation.h"
#include "hidpi.h"
#include "insulcoatbody.h"
#include "insulcoatkinds.h"
#include "kindchecks.h"
#include "pcxbody.h"
#include "pilekinds.h"
#include "resultfield.h"
#include "resultfieldchecks.h"
#include "style.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <algorithm>
#include <memory>

// The rules a kind keeps so that what is built from its description works:
// checked for every kind of both programs, so that a new kind learns them
// here rather than from a broken page.
namespace {

enum Program
{
    Pilecalc,
    Insulcoat,
};

const Kinds &kindsOf(int program)
{
    return program == Pilecalc ? PileKinds::all() : InsulcoatKinds::all();
}

// What each program captions a count field: the 计算书 and the screen
// readers name the count by it.
QString countCaption(int program)
{
    return program == Pilecalc ? QStringLiteral("桩根数:") : QStringLiteral("数量N(个):");
}

// The program's AppStream metadata as the build writes it from the list of
// kinds.
QString metainfo(int program)
{
    QFile file(
        QStringLiteral(METAINFO_DIR "/%1.metainfo.xml")
            .arg(program == Pilecalc ? QStringLiteral(PILECALC_ID) : QStringLiteral(INSULCOAT_ID)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

std::unique_ptr<QWidget> createBody(int program)
{
    if (program == Pilecalc)
        return std::make_unique<PcxBody>(nullptr);
    return std::make_unique<InsulcoatBody>(nullptr);
}

} // namespace

class TestKindRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void resultSymbolsDifferFromInputs_data();
    void resultSymbolsDifferFromInputs();
    void resultsFitThePage_data();
    void resultsFitThePage();
    void countFieldsCaptioned_data();
    void countFieldsCaptioned();
    void featureNamesPriceInputs_data();
    void featureNamesPriceInputs();
    void drawingHasItsSize_data();
    void drawingHasItsSize();
    void titleFitsItsEntry_data();
    void titleFitsItsEntry();
    void longestFigureShowsLeadingDigits_data();
    void longestFigureShowsLeadingDigits();
    void metainfoNamesKind_data();
    void metainfoNamesKind();

private:
    void addRows();
    const KindDescription &kind() const;

    std::unique_ptr<QWidget> m_body;
};

void TestKindRules::initTestCase()
{
    // Both programs' drawings, in one test: each program's window brings in
    // only its own.
    Q_INIT_RESOURCE(pileresources);
    Q_INIT_RESOURCE(insulcoatresources);
}

void TestKindRules::init()
{
    QFETCH(int, program);
    m_body = createBody(program);
    m_body->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_body.get()));
}

void TestKindRules::cleanup()
{
    m_body.reset();
}

void TestKindRules::addRows()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("index");
    for (int program : {Pilecalc, Insulcoat}) {
        const Kinds &kinds = kindsOf(program);
        for (int k = 0; k < int(kinds.size()); ++k) {
            const QString name =
                (program == Pilecalc ? QStringLiteral("Pilecalc ") : QStringLiteral("Insulcoat ")) +
                kinds[size_t(k)]->id;
            QTest::newRow(qPrintable(name)) << program << k;
        }
    }
}

const KindDescription &TestKindRules::kind() const
{
    QFETCH(int, program);
    QFETCH(int, index);
    return *kindsOf(program).at(size_t(index));
}

void TestKindRules::resultSymbolsDifferFromInputs_data()
{
    addRows();
}

// A result written with an input's symbol would make its 计算式 read
// "L = N×L" in the tooltip, the 计算书 and the PDF.
void TestKindRules::resultSymbolsDifferFromInputs()
{
    const KindDescription &description = kind();
    const QStringList inputs = description.inputSymbols();
    QCOMPARE(QSet<QString>(inputs.begin(), inputs.end()).size(), inputs.size());
    for (const ResultDescription &result : description.results)
        QVERIFY2(!inputs.contains(result.symbol), qPrintable(result.symbol));
}

void TestKindRules::resultsFitThePage_data()
{
    addRows();
}

// A pile page's panel lays out one to six results; an Insulcoat page shows
// two areas and a volume.
void TestKindRules::resultsFitThePage()
{
    QFETCH(int, program);
    const int results = int(kind().results.size());
    if (program == Pilecalc)
        QVERIFY2(
            results >= 1 && results <= 6,
            qPrintable(QStringLiteral("a pile kind has one to six results, not %1").arg(results)));
    else
        QVERIFY2(results == 3,
                 qPrintable(QStringLiteral("an Insulcoat kind has three results (two areas and a"
                                           " volume), not %1")
                                .arg(results)));
}

void TestKindRules::countFieldsCaptioned_data()
{
    addRows();
}

void TestKindRules::countFieldsCaptioned()
{
    QFETCH(int, program);
    for (const InputDescription &input : kind().inputs) {
        if (input.unit == InputUnit::Count)
            QCOMPARE(input.caption, countCaption(program));
    }
}

void TestKindRules::featureNamesPriceInputs_data()
{
    addRows();
}

// Every result a bill adds up carries a 项目特征, so that lines of other
// sizes never share a 汇总 line; it names inputs the kind has, and never
// the count or a length, which make the quantity rather than the price.
void TestKindRules::featureNamesPriceInputs()
{
    const KindDescription &description = kind();
    for (const ResultDescription &result : description.results) {
        const QStringList &features = description.featureInputsOf(result);
        QVERIFY2(!result.totalled || !features.isEmpty(), qPrintable(result.caption));
        for (const QString &symbol : features) {
            const auto input =
                std::find_if(description.inputs.begin(), description.inputs.end(),
                             [&symbol](const InputDescription &i) { return i.symbol == symbol; });
            QVERIFY2(input != description.inputs.end(), qPrintable(symbol));
            QVERIFY2(input->unit != InputUnit::Count, qPrintable(symbol));
            static const QRegularExpression length(QStringLiteral("[桩段]长|长度"));
            QVERIFY2(!input->caption.contains(length), qPrintable(input->caption));
        }
    }
}

void TestKindRules::drawingHasItsSize_data()
{
    addRows();
}

// The page is laid out around the size the description gives; the picture
// must be that size at 100 %.
void TestKindRules::drawingHasItsSize()
{
    const KindDescription &description = kind();
    const QPixmap drawing = loadDrawing(description.drawing);
    QVERIFY2(!drawing.isNull(), qPrintable(description.drawing));
    QCOMPARE(drawing.size() / drawing.devicePixelRatio(), description.drawingSize);
}

void TestKindRules::titleFitsItsEntry_data()
{
    addRows();
}

// Each kind has an entry, a navigation label or an item of a selector, and
// its title shows there whole.
void TestKindRules::titleFitsItsEntry()
{
    const QString title = kind().title;
    for (QLabel *label : m_body->findChildren<QLabel *>(QStringLiteral("selectLabel"))) {
        if (label->text() != title)
            continue;
        const int room = Style::FrameWidth - 2 * Style::ShadowRings - 2 * Style::BodyMargin;
        QVERIFY2(label->fontMetrics().horizontalAdvance(title) <= room, qPrintable(title));
        return;
    }
    for (QComboBox *selector : m_body->findChildren<QComboBox *>()) {
        if (selector->findText(title) < 0)
            continue;
        QStyleOptionComboBox option;
        option.initFrom(selector);
        const QRect field = selector->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, selector);
        QVERIFY2(selector->fontMetrics().horizontalAdvance(title) <= field.width(),
                 qPrintable(title));
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no entry shows %1").arg(title)));
}

void TestKindRules::longestFigureShowsLeadingDigits_data()
{
    addRows();
}

// The largest inputs the fields take give the longest figures; the narrowest
// result field of the program shows where each begins.
void TestKindRules::longestFigureShowsLeadingDigits()
{
    const KindDescription &description = kind();
    const CalcOutcome outcome = calculate(description, largestInputs(description));
    QCOMPARE(outcome.status, CalcStatus::Done);

    QLineEdit *narrowest = nullptr;
    for (QLineEdit *field : m_body->findChildren<QLineEdit *>(QStringLiteral("lineEdit"))) {
        if (field->isReadOnly() && (!narrowest || field->width() < narrowest->width()))
            narrowest = field;
    }
    QVERIFY(narrowest);
    narrowest->window()->activateWindow();
    for (const ResultLine &line : outcome.calculation.results) {
        showResultLine(narrowest, line);
        QVERIFY2(showsLeadingDigits(narrowest), qPrintable(line.text));
    }
}

void TestKindRules::metainfoNamesKind_data()
{
    addRows();
}

// Software centres describe a program by its metadata: its Chinese
// description names every kind by its title.
void TestKindRules::metainfoNamesKind()
{
    QFETCH(int, program);
    const QString text = metainfo(program);
    const QRegularExpression chinese(QStringLiteral("<p xml:lang=\"zh-CN\">([^<]*)</p>"));
    const QString description = chinese.match(text).captured(1);
    QVERIFY(!description.isEmpty());
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[@%][A-Z_]+[@%]"))),
             "a placeholder was left unfilled");
    QVERIFY2(description.contains(kind().title.trimmed()), qPrintable(description));
}

QTEST_MAIN(TestKindRules)
#include "tst_kindrules.moc"
