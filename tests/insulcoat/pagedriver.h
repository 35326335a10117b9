#pragma once

#include "kinddescription.h"
#include "resultfieldchecks.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <functional>

// Drives a painting page the way a user does: types into its fields and
// presses its buttons. Widgets are found in the order the page creates them.
class PageDriver
{
public:
    explicit PageDriver(QWidget *page) : page(page) {}

    QWidget *widget() const { return page; }

    QList<QLineEdit *> fields() const { return page->findChildren<QLineEdit *>(); }
    // The chosen kind's inputs: a field of another kind only is hidden.
    QList<QLineEdit *> inputs() const
    {
        QList<QLineEdit *> shown;
        for (QLineEdit *field : fields()) {
            if (!field->isReadOnly() && field->isVisibleTo(page))
                shown << field;
        }
        return shown;
    }
    QList<QLineEdit *> results() const
    {
        QList<QLineEdit *> read;
        for (QLineEdit *field : fields()) {
            if (field->isReadOnly())
                read << field;
        }
        return read;
    }
    QPushButton *calcButton() const
    {
        return page->findChild<QPushButton *>(QStringLiteral("calcButton"));
    }
    // Both kinds of copy button share one object name.
    QList<QPushButton *> copyButtons() const
    {
        return page->findChildren<QPushButton *>(QStringLiteral("copyButton"));
    }
    QPushButton *copyAllButton() const
    {
        for (QPushButton *button : copyButtons()) {
            if (button->text() == QStringLiteral("全部复制"))
                return button;
        }
        return nullptr;
    }
    // The row copy buttons, top row first.
    QList<QPushButton *> rowCopyButtons() const
    {
        QList<QPushButton *> rows = copyButtons();
        rows.removeOne(copyAllButton());
        return rows;
    }

    // Types each text into the input of the same index; an empty text leaves
    // the input empty.
    void typeInputs(const QStringList &texts) const
    {
        const QList<QLineEdit *> edits = inputs();
        for (int i = 0; i < edits.size(); ++i) {
            edits[i]->clear();
            QTest::keyClicks(edits[i], texts.value(i));
        }
    }
    void calculate() const { QTest::mouseClick(calcButton(), Qt::LeftButton); }
    QStringList resultTexts() const
    {
        QStringList texts;
        for (QLineEdit *edit : results())
            texts << edit->text();
        return texts;
    }
    QStringList resultToolTips() const
    {
        QStringList tips;
        for (QLineEdit *edit : results())
            tips << edit->toolTip();
        return tips;
    }

private:
    QWidget *page;
};

inline QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

inline void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// The widgets that get the focus on pressing Tab repeatedly, starting from
// first; stops when the focus comes back to first.
inline QList<QWidget *> tabSequence(QWidget *first, int maxSteps = 30)
{
    QList<QWidget *> visited{first};
    first->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < maxSteps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        visited << now;
    }
    return visited;
}

// The other scripts' digit rows for the given inputs of a page, by their
// names and indexes in typing order.
inline void addOtherDigitInputRows(std::initializer_list<std::pair<const char *, int>> inputs)
{
    QTest::addColumn<int>("input");
    addEntryColumns();
    for (const auto &[name, input] : inputs)
        addOtherDigitRows(name, input);
}

// Every painting page shows two areas and a volume, in that order.
inline const QStringList ResultUnits{QStringLiteral("m²"), QStringLiteral("m²"),
                                     QStringLiteral("m³")};
inline const QStringList NoFigures{QString(), QString(), QString()};

// Appends the text to the input, or clears the input when there is none.
inline void changeInput(QLineEdit *input, const QString &appended)
{
    if (appended.isEmpty())
        input->clear();
    else
        QTest::keyClicks(input, appended);
}

// The checks below are the same on every painting page. Each starts on a
// fresh page and takes its driver, an example the page computes ("example",
// typed in the page's order) and the figures 计算 shows for it ("results").

// 计算 shows the figures of what is typed, and pressing it again changes
// nothing: no total accumulates.
inline void checkCalculates(const PageDriver &d, const QStringList &typed,
                            const QStringList &expected)
{
    d.typeInputs(typed);
    d.calculate();
    QCOMPARE(d.resultTexts(), expected);
    d.calculate();
    QCOMPARE(d.resultTexts(), expected);
}

// After the example, 计算 with an input left empty computes nothing: the
// example's figures stay with their working, grey, and copy as they are.
inline void checkEmptyInputLeavesResults(const PageDriver &d, const QStringList &example,
                                         const QStringList &results, const QStringList &typed)
{
    d.typeInputs(example);
    d.calculate();
    const QStringList toolTips = d.resultToolTips();
    d.typeInputs(typed);
    d.calculate();
    QCOMPARE(d.resultTexts(), results);
    QCOMPARE(d.resultToolTips(), toolTips);
    QVERIFY(allLookStale(d.results()));
    QTest::mouseClick(d.copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), results.join(QLatin1Char('\t')));
}

// Each copy button of a page, named as the page names its result, before and
// after the example is computed; -1 is 全部复制, which copies the three
// figures separated by tabs.
inline void addCopyButtonRows(const QStringList &resultNames, const QStringList &results)
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    for (int row = 0; row < resultNames.size(); ++row)
        QTest::newRow(qPrintable(resultNames[row])) << true << row << results[row];
    QTest::newRow("copy all") << true << -1 << results.join(QLatin1Char('\t'));
    for (int row = 0; row < resultNames.size(); ++row)
        QTest::addRow("%s, empty", qPrintable(resultNames[row])) << false << row << QString();
    QTest::newRow("copy all, empty") << false << -1 << QStringLiteral("\t\t");
}

// A copy button puts its figures on the clipboard on every press, and
// changes no figure.
inline void checkCopyButton(const PageDriver &d, const QStringList &example,
                            const QStringList &results)
{
    QFETCH(bool, calculated);
    QFETCH(int, row);
    QFETCH(QString, expected);
    if (calculated) {
        d.typeInputs(example);
        d.calculate();
    }
    QPushButton *button = row < 0 ? d.copyAllButton() : d.rowCopyButtons().at(row);
    for (int press = 0; press < 2; ++press) {
        setClipboardText(QStringLiteral("before"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clipboardText(), expected);
    }
    QCOMPARE(d.resultTexts(), calculated ? results : NoFigures);
}

// Copying only answers the copy buttons: called by other means, it copies
// nothing.
inline void checkDirectCallCopiesNothing(const PageDriver &d, const QStringList &example)
{
    d.typeInputs(example);
    d.calculate();
    setClipboardText(QStringLiteral("before"));
    QVERIFY(QMetaObject::invokeMethod(d.widget(), "copyData"));
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

// Worked examples of a page's 计算式: what is typed, the figures, the row of
// one of them and its exact tooltip.
inline void addWorkingColumns()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("toolTip");
}

// Typing alone changes no working; 计算 gives each figure its own, ending
// in the figure and its unit. The copy buttons take the bare figures.
inline void checkWorking(const PageDriver &d)
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, results);
    QFETCH(int, row);
    QFETCH(QString, toolTip);
    const QStringList before = d.resultToolTips();
    d.typeInputs(typed);
    QCOMPARE(d.resultToolTips(), before);
    d.calculate();
    QCOMPARE(d.resultTexts(), results);
    QCOMPARE(d.results().at(row)->toolTip(), toolTip);
    for (int r = 0; r < results.size(); ++r) {
        QLineEdit *result = d.results().at(r);
        QVERIFY2(showsWorking(result, ResultUnits[r]), qPrintable(result->toolTip()));
        QTest::mouseClick(d.rowCopyButtons().at(r), Qt::LeftButton);
        QCOMPARE(clipboardText(), results[r]);
    }
    QTest::mouseClick(d.copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), results.join(QLatin1Char('\t')));
}

// After the example, change() makes the figures answer other inputs: they
// stay as they were, grey, and copy as they are. A press that computes
// nothing, on an input left empty, leaves them grey; one that computes brings
// the normal colour back.
inline void checkChangeGreysResults(const PageDriver &d, const QStringList &example,
                                    const QStringList &results, const std::function<void()> &change)
{
    d.typeInputs(example);
    d.calculate();
    QVERIFY2(allLookCurrent(d.results()), "a current figure is drawn dark");

    change();
    QCOMPARE(d.resultTexts(), results);
    QVERIFY2(allLookStale(d.results()), "a stale figure is drawn grey");
    QTest::mouseClick(d.copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), results.join(QLatin1Char('\t')));

    d.calculate();
    const QList<QLineEdit *> inputs = d.inputs();
    for (int i = 0; i < inputs.size(); ++i) {
        if (!inputs[i]->text().isEmpty())
            continue;
        QCOMPARE(d.resultTexts(), results);
        QVERIFY(allLookStale(d.results()));
        QTest::keyClicks(inputs[i], example.at(i));
        d.calculate();
    }
    QVERIFY(allLookCurrent(d.results()));
}

// Figures never computed stay empty, and never turn grey: not while the
// example is typed, nor on change(), nor when an input is emptied again.
inline void checkEmptyResultsNeverGrey(const PageDriver &d, const QStringList &example, int emptied,
                                       const std::function<void()> &change = {})
{
    d.typeInputs(example);
    if (change)
        change();
    d.inputs().at(emptied)->clear();
    QCOMPARE(d.resultTexts(), NoFigures);
    for (QLineEdit *result : d.results())
        QVERIFY(!isResultStale(result));
}

// Figures of the largest inputs: those of the rows given, some 20 digits,
// are far wider than their fields. Each figure shows its leading digits, and
// its working ends in the whole figure.
inline void checkLongResults(const PageDriver &d, const QStringList &largest,
                             const QList<int> &overflowing)
{
    d.typeInputs(largest);
    d.calculate();
    for (int row : overflowing) {
        QLineEdit *result = d.results().at(row);
        QVERIFY2(result->text().size() >= 20, qPrintable(result->text()));
        QVERIFY2(overflows(result), qPrintable(result->text()));
    }
    for (int row = 0; row < ResultUnits.size(); ++row) {
        QLineEdit *result = d.results().at(row);
        QVERIFY2(showsLeadingDigits(result), qPrintable(result->text()));
        QVERIFY2(showsWorking(result, ResultUnits[row]), qPrintable(result->toolTip()));
    }
}

// The other scripts' digit rows (addOtherDigitInputRows): the field keeps
// only what it must, and what it kept is what 计算 uses; an empty field
// computes nothing. kindOrder gives, for each of the kind's inputs, the
// page's input it is typed into, where the two orders differ.
inline void checkOnlyAsciiDigits(const PageDriver &d, const QStringList &example,
                                 const KindDescription &kind, const QList<int> &kindOrder = {})
{
    QFETCH(int, input);
    QFETCH(QString, entered);
    QFETCH(int, how);
    QFETCH(QString, kept);
    QStringList typed = example;
    typed[input].clear();
    d.typeInputs(typed);
    QLineEdit *field = d.inputs().at(input);
    enterText(field, entered, Entry(how));
    QCOMPARE(field->text(), kept);

    d.calculate();
    typed[input] = kept;
    QStringList inKindOrder = typed;
    for (int i = 0; i < kindOrder.size(); ++i)
        inKindOrder[i] = typed.at(kindOrder[i]);
    QCOMPARE(d.resultTexts(), expectedResults(kind, inKindOrder));
    QCOMPARE(d.resultTexts().contains(QString()), kept.isEmpty());
}

// Text no user can type, put into an input past its validator, is still no
// number: 计算 leaves the example's figures, grey.
inline void checkUnconvertibleText(const PageDriver &d, const QStringList &example,
                                   const QStringList &results, int input, const QString &text)
{
    d.typeInputs(example);
    d.calculate();
    d.inputs().at(input)->setText(text);
    d.calculate();
    QCOMPARE(d.resultTexts(), results);
    QVERIFY(allLookStale(d.results()));
}
