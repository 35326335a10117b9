#pragma once

#include "pilequantities.h"

#include <QVector>

#include <initializer_list>
#include <optional>

class PcxCalcResultWidget;
class QLineEdit;

// The steps that every pile page's calculation shares; only the formula
// between them differs.

struct PileInputs
{
    int count = 0;
    QVector<double> dimensions; // the fields after the count, in field order
};

// Empty as soon as one field, taken in order, is empty. Otherwise the count
// field in base 10 and every other field as a double; what does not convert
// counts as 0.
std::optional<PileInputs> readPileInputs(std::initializer_list<const QLineEdit *> fields);

// Writes the four totals, two decimals each, at the indices 0 to 3 in turn.
void showPileQuantities(PcxCalcResultWidget *panel, const PileQuantities &quantities);
