// Throws random keystrokes, input-method commits and pasted text at every
// input field of every page of both programs (and picks random fittings) and
// presses calculate after each: fields only ever hold what their pattern
// accepts or can still complete, what the pattern accepts always converts to
// a number, the results are exactly what the page's kind computes from the
// fields' texts, always finite fixed-point texts with two decimals, and
// nothing crashes.

#include "insulcoatkinds.h"
#include "insulcoatmainwindow.h"
#include "kinddescription.h"
#include "modalcloser.h"
#include "pcxmainwidget.h"
#include "pilekinds.h"
#include "resultfield.h"

#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QValidator>
#include <QtTest>

namespace {

// Pieces a user might type or paste: digits, points, signs, exponents,
// other scripts' digits, letters, blanks, control characters and very long runs.
QString randomPiece(QRandomGenerator &rng)
{
    static const QStringList pieces{
        QStringLiteral("0"),     QStringLiteral("1"),      QStringLiteral("5"),
        QStringLiteral("9"),     QStringLiteral("."),      QStringLiteral(".."),
        QStringLiteral("-"),     QStringLiteral("+"),      QStringLiteral("e"),
        QStringLiteral("E5"),    QStringLiteral("1e308"),  QStringLiteral("x"),
        QStringLiteral("，"),    QStringLiteral("１２"),   QStringLiteral("٣"),
        QStringLiteral(" "),     QStringLiteral("\t"),     QStringLiteral("\n"),
        QString(QChar(0)),       QString(QChar(0x7f)),     QStringLiteral("inf"),
        QStringLiteral("nan"),   QStringLiteral("0x1F"),   QStringLiteral("999999999"),
        QStringLiteral("12.34"), QStringLiteral("1,000"),  QString(5000, QLatin1Char('9')),
        QStringLiteral("δ"),     QStringLiteral("\u200b"), QStringLiteral("５"),
        QStringLiteral("٥"),     QStringLiteral("५"),      QStringLiteral("5.５")};
    return pieces.at(int(rng.bounded(pieces.size())));
}

// Types character by character as a keyboard would deliver them; QTest's own
// typing refuses control characters.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// Commits text as an input method does, past the key events.
void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(widget, &commit);
}

const int EditKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,
                        Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Return};

// The kind a page computes: Pilecalc's in navigation order, Insulcoat's pipe
// and duct, then the fitting its selector shows.
const KindDescription &pageKind(bool pile, int index, QWidget *page)
{
    if (pile)
        return *PileKinds::all().at(size_t(index));
    if (auto *selector = page->findChild<QComboBox *>())
        return *InsulcoatKinds::fittings().at(size_t(selector->currentIndex()));
    return *InsulcoatKinds::all().at(size_t(index));
}

// A caption as the field's accessible name gives it: without its colon.
QString spokenName(const QString &caption)
{
    QString name = caption.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

// The fields named after the given captions, in the captions' order: the
// order the kind takes its inputs and gives its results, whatever order the
// page creates them in.
QList<QLineEdit *> fieldsByCaption(const QList<QLineEdit *> &fields, const QStringList &captions)
{
    QList<QLineEdit *> ordered;
    for (const QString &caption : captions) {
        for (QLineEdit *field : fields) {
            if (field->accessibleName() == spokenName(caption))
                ordered << field;
        }
    }
    return ordered;
}

// Whether a text converts the way Qt converts numbers, refusing what it
// cannot read rather than giving 0.
bool converts(const QString &text, InputUnit unit)
{
    bool ok = false;
    if (unit == InputUnit::Count)
        text.toInt(&ok);
    else
        text.toDouble(&ok);
    return ok;
}

} // namespace

class TestInputFuzz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyField_data();
    void everyField();
};

void TestInputFuzz::everyField_data()
{
    QTest::addColumn<bool>("pile");
    QTest::newRow("Pilecalc") << true;
    QTest::newRow("Insulcoat") << false;
}

void TestInputFuzz::everyField()
{
    QFETCH(bool, pile);
    QScopedPointer<QWidget> window(pile ? static_cast<QWidget *>(new PcxMainWidget)
                                        : new InsulcoatMainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    ModalCloser closer; // the well pile II refusal must not stop the run
    QRandomGenerator rng(pile ? 1 : 2);
    const QRegularExpression fixedPoint(QStringLiteral("^[0-9]+\\.[0-9]{2}$"));

    auto *stack = window->findChild<QStackedWidget *>();
    QVERIFY(stack);
    for (int p = 0; p < stack->count(); ++p) {
        QWidget *page = stack->widget(p);
        stack->setCurrentIndex(p);
        auto *calc = page->findChild<QPushButton *>(QStringLiteral("calcButton"));
        QVERIFY(calc);
        auto *selector = page->findChild<QComboBox *>(); // the fittings page's
        QList<QLineEdit *> editable, readOnly;
        for (QLineEdit *edit : page->findChildren<QLineEdit *>())
            (edit->isReadOnly() ? readOnly : editable) << edit;

        // Every kind a page computes has the same captions.
        const KindDescription &firstKind = pageKind(pile, p, page);
        QStringList inputCaptions, resultCaptions;
        for (const InputDescription &input : firstKind.inputs)
            inputCaptions << input.caption;
        for (const ResultDescription &result : firstKind.results)
            resultCaptions << result.caption;
        const QList<QLineEdit *> inputs = fieldsByCaption(editable, inputCaptions);
        const QList<QLineEdit *> results = fieldsByCaption(readOnly, resultCaptions);
        QCOMPARE(inputs.size(), editable.size());
        QCOMPARE(inputs.size(), int(firstKind.inputs.size()));
        QCOMPARE(results.size(), readOnly.size());
        QCOMPARE(results.size(), int(firstKind.results.size()));
        // Guards against a run that never gets to calculate from valid fields.
        bool computed = false;

        // A page of more fields needs more rounds to have all of them filled.
        const int rounds = std::max(300, 60 * int(inputs.size()));
        for (int round = 0; round < rounds; ++round) {
            QLineEdit *edit = inputs.at(int(rng.bounded(inputs.size())));
            edit->setFocus();
            const int action = int(rng.bounded(selector ? 5 : 4));
            if (action == 0) {
                typeText(edit, randomPiece(rng));
            } else if (action == 1) {
                QGuiApplication::clipboard()->setText(randomPiece(rng) + randomPiece(rng));
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            } else if (action == 2) {
                QTest::keyClick(edit, Qt::Key(EditKeys[rng.bounded(int(std::size(EditKeys)))]));
            } else if (action == 3) {
                commitText(edit, randomPiece(rng));
            } else {
                selector->setCurrentIndex(int(rng.bounded(selector->count())));
            }

            const KindDescription &kind = pageKind(pile, p, page);
            QStringList texts;
            bool allAcceptable = true;
            for (int i = 0; i < inputs.size(); ++i) {
                QString text = inputs[i]->text();
                int pos = text.size();
                const QValidator::State state = inputs[i]->validator()->validate(text, pos);
                QVERIFY2(state != QValidator::Invalid, qPrintable(text));
                if (state == QValidator::Acceptable)
                    QVERIFY2(converts(text, kind.inputs[size_t(i)].unit), qPrintable(text));
                allAcceptable = allAcceptable && state == QValidator::Acceptable;
                texts << inputs[i]->text();
            }

            // The page shows what its kind makes of the texts; when that is
            // nothing (an empty field, a refusal) the figures stay.
            QStringList expected;
            for (QLineEdit *result : qAsConst(results))
                expected << result->text();
            const CalcOutcome outcome = calculate(kind, texts);
            if (outcome.status == CalcStatus::Done) {
                for (int r = 0; r < results.size(); ++r)
                    expected[r] = outcome.calculation.results.at(size_t(r)).text;
                computed = computed || allAcceptable;
            }

            QTest::mouseClick(calc, Qt::LeftButton);
            for (int r = 0; r < results.size(); ++r) {
                const QString shown = results[r]->text();
                QVERIFY2(shown.isEmpty() || fixedPoint.match(shown).hasMatch(), qPrintable(shown));
                QVERIFY2(shown == expected[r],
                         qPrintable(
                             QStringLiteral("%1 shows %2 for %3, not %4")
                                 .arg(kind.id, shown, texts.join(QLatin1Char('|')), expected[r])));
                // Fresh figures are never grey, and empty fields never are.
                if (outcome.status == CalcStatus::Done || shown.isEmpty())
                    QVERIFY(!isResultStale(results[r]));
            }
        }
        QVERIFY2(computed, qPrintable(QStringLiteral("page %1 never calculated").arg(p)));
    }
}

QTEST_MAIN(TestInputFuzz)
#include "tst_inputfuzz.moc"
