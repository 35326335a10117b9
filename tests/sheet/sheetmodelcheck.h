#pragma once

// A reference model of one project of a 计算书 in plain C++, and random
// sequences of the window's actions run on it and on real stores (one
// running copy or two on one file), each with its own history of undo and
// redo. After every step the store, as a reader sees it, must equal the
// model. A failing sequence is shrunk to a short one and told as steps a
// person can repeat.

#include "sheetstore.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace SheetModelCheck {

enum class Kind
{
    Record,
    Remark,
    MoveToEnd,
    MoveBefore,
    NewSection,
    MoveSection,
    DeleteSection,
    DeleteItem,
    Undo,
    Redo,
};

// Every kind, in the order above: the generator and the tests loop over it.
const QVector<Kind> &kinds();
QString kindName(Kind kind);

// One action: by which copy, and its choices as numbers that are taken
// modulo what is there when it runs, so that any shorter sequence is still
// one that can be run.
struct Step
{
    Kind kind = Kind::Record;
    int copy = 0;
    int a = 0;
    int b = 0;
};

using Sequence = QVector<Step>;

Sequence randomSequence(quint32 seed, int length, int copies);

// Opens a store on the 计算书 being checked: a fresh file for a sequence.
using StoreMaker = std::function<std::unique_ptr<SheetStore>()>;

struct Outcome
{
    bool held = true;
    int failedAt = -1; // the step after which the store and the model differed
    QString difference;
};

// Runs a sequence on a fresh 计算书 (made by fresh(), then opened by open()
// once for each copy) and on the model.
Outcome run(const Sequence &sequence, int copies, const std::function<void()> &fresh,
            const StoreMaker &open);

// The shortest sequence found that still fails, by dropping steps.
Sequence shrink(const Sequence &failing, int copies, const std::function<void()> &fresh,
                const StoreMaker &open);

// The steps as a person would take them, one a line.
QString describe(const Sequence &sequence);

} // namespace SheetModelCheck
