#pragma once

#include "kinddescription.h"

#include <QRegularExpression>
#include <QtTest>

#include <vector>

// Checks of the 计算式 that hold for the kinds of either program. Each
// program's test passes its own kinds, so that it links only its own
// widget-free formulas.
using Kinds = std::vector<const KindDescription *>;

inline QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

inline const KindDescription *kindById(const Kinds &kinds, const QString &id)
{
    for (const KindDescription *kind : kinds) {
        if (kind->id == id)
            return kind;
    }
    return nullptr;
}

// The longest text each field admits: nine digits for a count, seven digits
// and two decimals for a dimension (all different, so that no kind refuses
// equal diameters).
inline QStringList largestInputs(const KindDescription &kind)
{
    QStringList texts;
    for (const InputDescription &input : kind.inputs) {
        texts << (input.unit == InputUnit::Count
                      ? QStringLiteral("999999999")
                      : QStringLiteral("999999%1.99").arg(texts.size() % 10));
    }
    return texts;
}

// The columns of a table of worked examples: the kind's id, its inputs in
// field order, the result's row and the exact tooltip of that result.
inline void addToolTipColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toolTip");
}

inline void checkToolTip(const Kinds &kinds)
{
    QFETCH(QString, kind);
    QFETCH(QStringList, inputs);
    QFETCH(int, result);
    const KindDescription *description = kindById(kinds, kind);
    QVERIFY(description);
    const CalcOutcome outcome = calculate(*description, inputs);
    QCOMPARE(outcome.status, CalcStatus::Done);
    QTEST(outcome.calculation.results.at(size_t(result)).toolTip(), "toolTip");
}

// A row for each kind, named by its id.
inline void addKindRows(const Kinds &kinds)
{
    QTest::addColumn<QString>("kind");
    for (const KindDescription *kind : kinds)
        QTest::newRow(qPrintable(kind->id)) << kind->id;
}

// The spreadsheet forms of the largest inputs stay within what a spreadsheet
// cell takes.
inline void checkSpreadsheetForms(const Kinds &kinds)
{
    QFETCH(QString, kind);
    const KindDescription *description = kindById(kinds, kind);
    QVERIFY(description);
    const CalcOutcome outcome = calculate(*description, largestInputs(*description));
    QCOMPARE(outcome.status, CalcStatus::Done);
    QCOMPARE(outcome.calculation.results.size(), description->results.size());
    // Numbers and + - * / ^ ( ) only: no π, no ×, no grouping.
    const QRegularExpression plain(QStringLiteral("^[0-9.+\\-*/^()]+$"));
    for (const ResultLine &line : outcome.calculation.results) {
        QVERIFY2(plain.match(line.spreadsheet).hasMatch(), qPrintable(line.spreadsheet));
        QVERIFY2(line.spreadsheet.size() <= 255, qPrintable(line.spreadsheet));
    }
}
