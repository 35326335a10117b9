#pragma once

#include "kinddescription.h"
#include "resultfield.h"
#include "sharedconstants.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

// Drives a painting page the way a user does: types into its fields and
// presses its buttons. Widgets are found in the order the page creates them.
class PageDriver
{
public:
    PageDriver(QWidget *page, int inputCount) : page(page), inputCount(inputCount) {}

    QList<QLineEdit *> fields() const { return page->findChildren<QLineEdit *>(); }
    QList<QLineEdit *> inputs() const { return fields().mid(0, inputCount); }
    QList<QLineEdit *> results() const { return fields().mid(inputCount); }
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
    int inputCount;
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

// The three ways text gets into a field besides QTest's Latin-1 typing.
enum class Entry
{
    Keys,        // one key event per character, as a keyboard layout delivers it
    InputMethod, // committed by an input method, as Chinese users enter text
    Paste,       // Ctrl+V from the clipboard
};

inline void enterText(QLineEdit *field, const QString &text, Entry how)
{
    switch (how) {
    case Entry::Keys:
        for (const QChar c : text) {
            const int key = c.unicode() < 128 ? c.unicode() : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
        return;
    case Entry::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
        return;
    }
    case Entry::Paste:
        setClipboardText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return;
    }
}

// Greyed as out of date: flagged, with the muted grey as its text colour.
inline bool looksStale(const QLineEdit *field)
{
    return isResultStale(field) && field->palette().color(QPalette::Text) ==
                                       QColor(Style::StaleGrey, Style::StaleGrey, Style::StaleGrey);
}

// In the normal colour again: the text colour of the page around it.
inline bool looksCurrent(const QLineEdit *field)
{
    return !isResultStale(field) && field->palette().color(QPalette::Text) ==
                                        field->parentWidget()->palette().color(QPalette::Text);
}

// The darkest grey level drawn inside the field's frame: its text colour
// where a glyph is solid, whatever the palette claims.
inline int darkestInk(QLineEdit *field)
{
    const QImage image = field->grab().toImage();
    int darkest = 255;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

// The field shows the start of its text: the cursor sits before the first
// character and, once drawn, that character is at the field's left edge,
// not scrolled off it.
inline bool showsLeadingDigits(QLineEdit *field)
{
    if (field->cursorPosition() != 0)
        return false;
    field->grab();
    const int cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return cursor >= 0 && cursor < 10;
}

// Rows of other scripts' digits entered into the given inputs of a page, each
// typed key by key, committed by an input method and pasted; "kept" is what
// the field must hold afterwards. Keys are refused one by one, a whole entry
// at once.
inline void addOtherDigitRows(std::initializer_list<std::pair<const char *, int>> inputs)
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("kept");
    const struct
    {
        const char *name;
        QString text;
        QString keptTyped; // the ASCII characters before the first other digit
    } samples[] = {
        {"full-width", QStringLiteral("5.５"), QStringLiteral("5.")},
        {"Arabic-Indic", QStringLiteral("1.٥"), QStringLiteral("1.")},
        {"Devanagari", QStringLiteral("0.५"), QStringLiteral("0.")},
        {"only full-width", QStringLiteral("５"), QString()},
    };
    const std::pair<const char *, Entry> entries[] = {
        {"typed", Entry::Keys}, {"input method", Entry::InputMethod}, {"pasted", Entry::Paste}};
    for (const auto &[inputName, input] : inputs) {
        for (const auto &sample : samples) {
            for (const auto &[entryName, how] : entries) {
                QTest::addRow("%s, %s, %s", inputName, sample.name, entryName)
                    << input << sample.text << int(how)
                    << (how == Entry::Keys ? sample.keptTyped : QString());
            }
        }
    }
}

// What the result fields must show after 计算 on these texts, in the kind's
// field order: the kind's own figures, or nothing when it computes none.
inline QStringList expectedResults(const KindDescription &kind, const QStringList &texts)
{
    const CalcOutcome outcome = calculate(kind, texts);
    QStringList expected;
    for (size_t row = 0; row < kind.results.size(); ++row)
        expected << (outcome.status == CalcStatus::Done ? outcome.calculation.results[row].text
                                                        : QString());
    return expected;
}
