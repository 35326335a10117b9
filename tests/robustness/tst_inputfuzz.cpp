// Throws random keystrokes and pasted text at every input field of every page
// of both programs and presses calculate after each: fields only ever hold
// what their pattern accepts or can still complete, results are always
// finite fixed-point texts with two decimals, and nothing crashes.

#include "insulcoatmainwindow.h"
#include "modalcloser.h"
#include "pcxmainwidget.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QValidator>
#include <QtTest>

namespace {

// Pieces a user might type or paste: digits, points, signs, exponents,
// full-width digits, letters, blanks, control characters and very long runs.
QString randomPiece(QRandomGenerator &rng)
{
    static const QStringList pieces{
        QStringLiteral("0"),     QStringLiteral("1"),     QStringLiteral("5"),
        QStringLiteral("9"),     QStringLiteral("."),     QStringLiteral(".."),
        QStringLiteral("-"),     QStringLiteral("+"),     QStringLiteral("e"),
        QStringLiteral("E5"),    QStringLiteral("1e308"), QStringLiteral("x"),
        QStringLiteral("，"),    QStringLiteral("１２"),  QStringLiteral("٣"),
        QStringLiteral(" "),     QStringLiteral("\t"),    QStringLiteral("\n"),
        QString(QChar(0)),       QString(QChar(0x7f)),    QStringLiteral("inf"),
        QStringLiteral("nan"),   QStringLiteral("0x1F"),  QStringLiteral("999999999"),
        QStringLiteral("12.34"), QStringLiteral("1,000"), QString(5000, QLatin1Char('9')),
        QStringLiteral("δ"),     QStringLiteral("\u200b")};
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

const int EditKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,
                        Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Return};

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
        QList<QLineEdit *> inputs, results;
        for (QLineEdit *edit : page->findChildren<QLineEdit *>())
            (edit->isReadOnly() ? results : inputs) << edit;
        QVERIFY(!inputs.isEmpty() && !results.isEmpty());
        bool computed = false; // guards against a run that never gets to calculate

        for (int round = 0; round < 300; ++round) {
            QLineEdit *edit = inputs.at(int(rng.bounded(inputs.size())));
            edit->setFocus();
            const int action = int(rng.bounded(3));
            if (action == 0) {
                typeText(edit, randomPiece(rng));
            } else if (action == 1) {
                QGuiApplication::clipboard()->setText(randomPiece(rng) + randomPiece(rng));
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClick(edit, Qt::Key(EditKeys[rng.bounded(int(std::size(EditKeys)))]));
            }
            QString text = edit->text();
            int pos = text.size();
            QVERIFY2(edit->validator()->validate(text, pos) != QValidator::Invalid,
                     qPrintable(text));

            QTest::mouseClick(calc, Qt::LeftButton);
            for (QLineEdit *result : qAsConst(results)) {
                const QString shown = result->text();
                QVERIFY2(shown.isEmpty() || fixedPoint.match(shown).hasMatch(), qPrintable(shown));
                computed = computed || !shown.isEmpty();
            }
        }
        QVERIFY2(computed, qPrintable(QStringLiteral("page %1 never calculated").arg(p)));
    }
}

QTEST_MAIN(TestInputFuzz)
#include "tst_inputfuzz.moc"
