#pragma once

// A reference model of one project of a 计算书 in plain C++, and random
// sequences of the window's actions run on it and on real stores (one
// running copy or two on one file), each with its own history of undo and
// redo. After every step the store, as a reader sees it, must equal the
// model. A failing sequence is shrunk to a short one and told as steps a
// person can repeat.

#include "sheet/store/sheetstore.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace SheetModelCheck {

enum class Kind
{
    Record,
    TypedLine,
    ChangeInPlace,
    Remark,
    // A 备注 typed into an editor opened at the copy's previous step.
    StaleRemark,
    MoveToEnd,
    MoveBefore,
    CopyTo,
    NewSection,
    RenameSection,
    MoveSection,
    DeleteSection,
    DeleteItem,
    Clear,
    NewProject,
    RenameProject,
    DeleteProject,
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
    int project = 0;
    int a = 0;
    int b = 0;
};

using Sequence = QVector<Step>;

Sequence randomSequence(quint32 seed, int length, int copies,
                        const QVector<Kind> &actions = kinds());

// Opens a store on the 计算书 being checked: a fresh file for a sequence.
using StoreMaker = std::function<std::unique_ptr<SheetStore>()>;

struct Outcome
{
    bool held = true;
    int failedAt = -1; // the step after which the store and the model differed
    QString difference;
};

// What else is held against the model, besides the store's own reads: after
// each step (what is cheap) and at the end of the sequence.
struct Checks
{
    // The project's rows as an output holds them: their 序号 and 工程量
    // texts, one a line; empty on failure.
    std::function<QStringList(SheetStore &store, qint64 project)> afterEachStep;
    std::function<QStringList(SheetStore &store, qint64 project)> atTheEnd;
    // A window on each copy, made as the copy opens and kept through the
    // sequence: after every step, how what it shows differs from the store
    // (empty when it does not).
    std::function<std::function<QString()>(SheetStore &store)> window;
    // Whether the store keeps items' versions (a server): an edit made on an
    // item another copy changed since it was opened is then refused.
    bool versions = false;
    // The kinds of action drawn (empty: every kind): a few, to make two
    // copies meet on the same items more often.
    QVector<Kind> actions;
};

// Runs a sequence on a fresh 计算书 (made by fresh(), then opened by open()
// once for each copy) and on the model.
Outcome run(const Sequence &sequence, int copies, const std::function<void()> &fresh,
            const StoreMaker &open, const Checks &checks = {});

// The shortest sequence found that still fails, by dropping steps.
Sequence shrink(const Sequence &failing, int copies, const std::function<void()> &fresh,
                const StoreMaker &open, const Checks &checks = {});

// The rows as a CSV file holds them ("1(1) 68.80"), read from the store a
// few items at a time as the command line reads a large project.
QStringList slicedCsv(SheetStore &store, qint64 project);

// Empty when the seed's sequence holds; else the shortest failing sequence
// found, as steps, and what differed.
QString failure(quint32 seed, int length, int copies, const std::function<void()> &fresh,
                const StoreMaker &open, const Checks &checks = {});

// The steps as a person would take them, one a line.
QString describe(const Sequence &sequence);

} // namespace SheetModelCheck

Q_DECLARE_METATYPE(QVector<SheetModelCheck::Kind>)
