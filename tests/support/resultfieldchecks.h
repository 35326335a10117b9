#pragma once

// How a result field must look and what it must show, and the ways text
// reaches an input field, alike on every page of both programs. Header-only:
// the tests including it get the core and shell libraries through their
// pages' libraries.

#include "kinddescription.h"
#include "resultfield.h"
#include "style.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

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
        QGuiApplication::clipboard()->setText(text);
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

// In the normal colour again: the text colour of the widget around it.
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

// Every field greyed as out of date, and drawn grey.
inline bool allLookStale(const QList<QLineEdit *> &fields)
{
    for (QLineEdit *field : fields) {
        if (!looksStale(field) || darkestInk(field) < Style::StaleGrey - 8)
            return false;
    }
    return true;
}

// Every field in the normal colour, and drawn dark.
inline bool allLookCurrent(const QList<QLineEdit *> &fields)
{
    for (QLineEdit *field : fields) {
        if (!looksCurrent(field) || darkestInk(field) >= 100)
            return false;
    }
    return true;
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

// The text is wider than the field can show at once.
inline bool overflows(const QLineEdit *field)
{
    return field->fontMetrics().horizontalAdvance(field->text()) > field->contentsRect().width();
}

// The field's tooltip is its 计算式: the formula, the numbers put into it,
// and last the figure the field shows, with its unit.
inline bool showsWorking(const QLineEdit *field, const QString &unit)
{
    const QStringList lines = field->toolTip().split(QLatin1Char('\n'));
    return lines.size() == 3 &&
           lines.last() == QStringLiteral("= ") + field->text() + QLatin1Char(' ') + unit;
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

// Other scripts' digits and points, and what a field keeps of them typed key
// by key and entered whole (input method, paste). A Chinese input method's
// full-width digits and "．" or "。" are taken as ASCII; other scripts' digits
// are refused, typed one by one or a whole entry at once.
struct OtherDigits
{
    const char *name;
    QString text;
    QString keptTyped;
    QString keptWhole;
};

inline const OtherDigits OtherDigitSamples[] = {
    {"full-width digit", QStringLiteral("5.５"), QStringLiteral("5.5"), QStringLiteral("5.5")},
    {"full-width number", QStringLiteral("１２．５"), QStringLiteral("12.5"),
     QStringLiteral("12.5")},
    {"ideographic full stop", QStringLiteral("12。5"), QStringLiteral("12.5"),
     QStringLiteral("12.5")},
    {"only full-width", QStringLiteral("５"), QStringLiteral("5"), QStringLiteral("5")},
    {"Arabic-Indic", QStringLiteral("1.٥"), QStringLiteral("1."), QString()},
    {"Devanagari", QStringLiteral("0.५"), QStringLiteral("0."), QString()},
    {"full-width and Arabic-Indic", QStringLiteral("３٥"), QStringLiteral("3"), QString()},
};

// The columns an entry adds after a table's own: the text entered, how
// (an Entry) and what the field must hold afterwards.
inline void addEntryColumns()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("kept");
}

// A row for each of the other scripts' digit samples entered into one field
// each of the three ways, named "<field>, <sample>, <way>": the table's own
// columns first, then the entry's.
template <typename... Own> void addOtherDigitRows(const char *fieldName, const Own &...own)
{
    const std::pair<const char *, Entry> entries[] = {
        {"typed", Entry::Keys}, {"input method", Entry::InputMethod}, {"pasted", Entry::Paste}};
    for (const OtherDigits &sample : OtherDigitSamples) {
        for (const auto &[entryName, how] : entries) {
            (QTest::addRow("%s, %s, %s", fieldName, sample.name, entryName) << ... << own)
                << sample.text << int(how)
                << (how == Entry::Keys ? sample.keptTyped : sample.keptWhole);
        }
    }
}
