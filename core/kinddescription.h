#pragma once

#include "calculation.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One kind of object a page computes (a pile kind, a pipe, a fitting),
// described once: its inputs, its results, its formula and its 计算式, its
// drawing and that drawing's size. Pages, the navigation, the window height,
// the drawings, the screenshots and the tests all loop over these
// descriptions; the rules a kind must keep to fit them (symbols, captions,
// sizes) are checked for every kind by tests/formulas/tst_kindrules.cpp.

enum class InputUnit
{
    Count,      // a whole number, the count pattern
    Metre,      // the decimal pattern, used as entered
    Millimetre, // the decimal pattern, divided by 1000 before use
};

struct InputDescription
{
    QString symbol;  // as the 计算式 writes it: "H1", "δ"
    QString caption; // as the page shows it: "桩长H1(m):"
    InputUnit unit;
};

struct ResultDescription
{
    QString caption; // as the page shows it: "桩体积:", "保温体积(m3):"
    QString symbol;  // left of the 计算式's equals sign: "V"
    QString unit;    // "m³"
    QString formula; // a FormulaTemplate over the kind's input symbols
    // Whether a bill adds it up over items: a volume is, the area of one
    // section is shown beside the volume it explains and is not.
    bool totalled = true;
    // The inputs its 项目特征 writes where they are not the kind's own (a
    // lined pile's lining is billed by its rings, its core by its shaft).
    QStringList featureInputs = {};

    // The caption without its colon and unit: "桩体积", "保温体积".
    QString name() const;
};

// The kind's results from its inputs' numbers, in field order and in the
// units as entered; none when the kind refuses the inputs.
using ComputeFunction = std::optional<std::vector<double>> (*)(const std::vector<double> &inputs);

struct KindDescription
{
    QString id;        // stable and ASCII, for files and records: "rectangular-pile"
    QString title;     // as the navigation or the selector shows it: " 矩形桩"
    QString drawing;   // resource path of the page's picture
    QSize drawingSize; // the picture's size at 100 %
    std::vector<InputDescription> inputs;
    std::vector<ResultDescription> results;
    ComputeFunction compute = nullptr;
    QString refusal;     // the message when compute refuses; empty if it never does
    QStringList example; // a worked example in field order, for screenshots
    // Decimals a metre field takes: two, or three where a kind is measured
    // to the millimetre.
    int decimals = 2;
    // The inputs that change a line's price, in the order its 项目特征
    // writes them ("D108 δ40"): lines that differ in them are billed apart.
    // Never a count or a length, which make the quantity, not the price.
    QStringList featureInputs = {};

    QStringList inputSymbols() const;
    // The result's feature inputs: its own, or else the kind's.
    const QStringList &featureInputsOf(const ResultDescription &result) const;
};

// A 项目特征 from a kept calculation's inputs: each feature input's symbol
// and its value as typed, tidied ("D108 δ40"); "=" parts a symbol ending in
// a digit from its value ("D2=1.2"). Inputs the calculation lacks are left out.
QString featureText(const QStringList &featureSymbols, const QStringList &symbols,
                    const QStringList &texts);

// How a press of 计算 ends.
enum class CalcStatus
{
    Incomplete, // a field is empty or holds no number: nothing happens
    Refused,    // the kind refuses the inputs: its refusal is shown
    Done,       // results to show
};

struct CalcOutcome
{
    CalcStatus status = CalcStatus::Incomplete;
    Calculation calculation; // filled when Done
};

// Runs a kind on the texts of its fields, in field order: the conversion, the
// formula, the two-decimal texts and every result's 计算式.
CalcOutcome calculate(const KindDescription &kind, const QStringList &texts);

// A list of kinds as the bodies take it, in the same order; the kinds must
// outlive it (a list kept in a static, as every program's is).
std::vector<const KindDescription *> kindList(const std::vector<KindDescription> &kinds);
