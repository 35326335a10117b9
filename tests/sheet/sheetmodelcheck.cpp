/*
 * Replays random sequences of window actions on one or more stores opened on the same data and on
 * an in-memory Model, and reports the first step after which the two disagree. randomSequence
 * turns a seed into steps; run resets the data through the caller's callback, builds a Runner, and
 * has it apply each step, either as a fresh change (act) or as an undo or redo from the acting
 * copy's own history (actOnHistory). After each step the Runner adopts whatever projects and 部位
 * the store created by itself, can snapshot item versions as open editors, and compares the store
 * with the model. failure and shrink cut a failing sequence down, and describe prints it.
 */
#include "sheetmodelcheck.h"

#include "quantityformat.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/model/sheettypedline.h"
#include "sheetfixtures.h"
#include "sheetmodelreference.h"

#include "sheet/export/sheetexport.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace SheetModelCheck {

// The action set used when Checks names none. randomSequence picks kinds by index from this list,
// so reordering it changes which sequence a given seed produces.
const QVector<Kind> &kinds()
{
    static const QVector<Kind> list{
        Kind::Record,        Kind::TypedLine,     Kind::ChangeInPlace, Kind::Remark,
        Kind::StaleRemark,   Kind::MoveToEnd,     Kind::MoveBefore,    Kind::CopyTo,
        Kind::NewSection,    Kind::RenameSection, Kind::MoveSection,   Kind::DeleteSection,
        Kind::DeleteItem,    Kind::Clear,         Kind::NewProject,    Kind::RenameProject,
        Kind::DeleteProject, Kind::Undo,          Kind::Redo};
    return list;
}

// The label of each kind, used by describe and in failure messages; a value outside the switch
// gives an empty string.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Record:
        return QStringLiteral("计算并记入到部位");
    case Kind::TypedLine:
        return QStringLiteral("新增行");
    case Kind::ChangeInPlace:
        return QStringLiteral("修改一项（重新计算或修改行）");
    case Kind::Remark:
        return QStringLiteral("修改备注");
    case Kind::StaleRemark:
        return QStringLiteral("在上一步时打开的编辑框中修改备注");
    case Kind::MoveToEnd:
        return QStringLiteral("移动到部位…");
    case Kind::MoveBefore:
        return QStringLiteral("拖到另一项之前");
    case Kind::CopyTo:
        return QStringLiteral("复制到…");
    case Kind::NewSection:
        return QStringLiteral("新建部位");
    case Kind::RenameSection:
        return QStringLiteral("重命名部位");
    case Kind::MoveSection:
        return QStringLiteral("部位上移/下移");
    case Kind::DeleteSection:
        return QStringLiteral("删除部位");
    case Kind::DeleteItem:
        return QStringLiteral("删除一项");
    case Kind::Clear:
        return QStringLiteral("清空");
    case Kind::NewProject:
        return QStringLiteral("新建工程");
    case Kind::RenameProject:
        return QStringLiteral("重命名工程");
    case Kind::DeleteProject:
        return QStringLiteral("删除工程");
    case Kind::Undo:
        return QStringLiteral("撤销");
    case Kind::Redo:
        return QStringLiteral("重做");
    }
    return QString();
}

// The result is fully determined by the seed. The first three steps always record an item with
// every choice 0, so the result has at least three steps even when length is smaller. Each later
// step draws a kind from actions, a copy below copies, and three choices below 1000, which act
// later reduces modulo what exists.
Sequence randomSequence(quint32 seed, int length, int copies, const QVector<Kind> &actions)
{
    QRandomGenerator random(seed);
    Sequence sequence;
    // A few items first, so that the actions have something to act on.
    for (int i = 0; i < 3; ++i)
        sequence << Step{Kind::Record, 0, 0, 0, 0};
    // Draws a value in [0, below); below must be positive.
    const auto pick = [&random](int below) { return int(random.bounded(quint32(below))); };
    while (sequence.size() < length) {
        const Kind kind = actions.at(pick(actions.size()));
        sequence << Step{kind, pick(copies), pick(1000), pick(1000), pick(1000)};
    }
    return sequence;
}

// One numbered line per step. The copy is shown as a letter counted from 'A', so copy 2 prints as
// C, followed by the project choice and the two selection choices.
QString describe(const Sequence &sequence)
{
    QStringList lines;
    for (int i = 0; i < sequence.size(); ++i) {
        const Step &step = sequence.at(i);
        lines << QStringLiteral("%1. 窗口%2：%3（工程 %4，选择 %5、%6）")
                     .arg(i + 1)
                     .arg(QChar('A' + step.copy))
                     .arg(kindName(step.kind))
                     .arg(step.project)
                     .arg(step.a)
                     .arg(step.b);
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// The fields of an RFC 4180 line.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    // Inside quotes, a doubled quote becomes one literal quote. Any other quote toggles quoting
    // and is dropped, and a comma splits only outside quotes. For example, a,"b,""c""" gives the
    // two fields a and b,"c".
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == QLatin1Char('"') && i + 1 < line.size() &&
            line.at(i + 1) == QLatin1Char('"')) {
            field += c;
            ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always appended, so an empty line yields one empty field rather than none.
    return fields << field;
}

} // namespace

// Reads the project through the store's paged rows, two at a time, exports them as CSV, and
// returns "number quantity" for each numbered line. This lets a test check that paging gives the
// same output as one full read.
QStringList slicedCsv(SheetStore &store, qint64 project)
{
    QVector<SheetRow> rows;
    qint64 after = 0;
    int next = 1;
    for (;;) {
        const QVector<SheetRow> slice =
            store.rows(project, after, 2, next, SheetStore::RowDetail::Export);
        if (slice.isEmpty())
            break;
        // Each slice continues after the last row's order, and numbering resumes at its item
        // number plus one. An empty slice ends the loop.
        after = slice.constLast().order;
        next = slice.constLast().itemNumber + 1;
        rows += slice;
    }
    // Matches first fields such as 3(1): digits followed by digits in parentheses. Header and
    // total lines do not match and are skipped.
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\(\\d+\\)$"));
    QStringList lines;
    const QString text = QString::fromUtf8(SheetExport::csv(rows)).remove(QChar(0xFEFF));
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        const QStringList fields = csvFields(line);
        // There must be more fields than the Quantity column index, so
        // fields.at(SheetRow::Quantity) exists.
        if (fields.size() > SheetRow::Quantity && numbered.match(fields.first()).hasMatch())
            lines << fields.first() + QLatin1Char(' ') + fields.at(SheetRow::Quantity);
    }
    return lines;
}

namespace {

// A calculator's result whose figures are what its 计算式 give, so that a
// spreadsheet that recalculates finds them again.
Calculation pipe(const QString &figure)
{
    // The figure is read as a length. Each of the calculation's results, in order, gets the value
    // its formula gives for that length, plus the formatted text. For figure 2, the first value is
    // 3.1415926 × 0.219 × 2 ≈ 1.376.
    Calculation c = pipeCalculation(figure);
    const double length = figure.toDouble();
    const double values[] = {3.1415926 * 0.219 * length,
                             3.1415926 * (0.219 + 2.1 * 0.05 + 0.0082) * length,
                             3.1415926 * (0.219 + 1.033 * 0.05) * 1.033 * 0.05 * length};
    for (size_t i = 0; i < c.results.size(); ++i) {
        c.results[i].value = values[i];
        c.results[i].text = formatQuantity(values[i]);
    }
    return c;
}

// A typed 垫层 line in m³ whose formula is the figure × 0.5. compare recovers the figure as the
// formula's text before the ×.
Calculation typedLine(const QString &figure)
{
    return SheetTypedLine::calculation(QStringLiteral("垫层"), QStringLiteral("m³"),
                                       figure + QStringLiteral("×0.5"));
}

// A change as the window keeps it: on the store and on the model alike.
struct Change
{
    // Applies the change to the store and returns whether the store accepted it.
    std::function<bool()> store;
    // Applies the change to the model and returns whether the model says it should happen. Both
    // halves must return the same answer for every step.
    std::function<bool()> model;
};

// One open store, standing for one window, with its own undo history.
struct Copy
{
    std::unique_ptr<SheetStore> store;
    // Entries below done can be undone; the entry at done, if any, can be redone.
    QVector<QPair<Change, Change>> steps; // undo, redo
    // The number of history entries currently applied.
    int done = 0;
    // The items' versions as the copy's editors were opened, at its last
    // step: in the store and in the model.
    QHash<qint64, qint64> storeSeen;
    // Filled only by openEditors, so both maps are empty unless Checks asks for version checks.
    QHash<qint64, int> modelSeen;

    // Drops every redoable entry before appending. With five entries and done at 3, the history is
    // cut to three, the new pair becomes the fourth entry, and done becomes 4.
    void record(const Change &undo, const Change &redo)
    {
        steps.resize(done);
        steps << qMakePair(undo, redo);
        done = steps.size();
    }
};

// Holds every copy, one Model shared by all of them, and an optional window check per copy. Every
// step changes that single model, whichever copy acted.
class Runner
{
public:
    // Opens each copy's store through the caller's factory. Adopting from the first copy brings
    // into the model the projects and 部位 the store created on opening. At least one copy is
    // required, because front() is read.
    Runner(int copies, const StoreMaker &open, const Checks &checks) : m_checks(checks)
    {
        for (int c = 0; c < copies; ++c) {
            m_copies.push_back(Copy{open(), {}, 0, {}, {}});
            m_copies.back().store->open();
            if (checks.window)
                m_windows.push_back(checks.window(*m_copies.back().store));
        }
        adopt(*m_copies.front().store);
    }

    QString apply(const Step &step);
    QString compare(bool atTheEnd);

private:
    void openEditors(Copy &copy);
    // A 备注 changed only on the one found (an undo finds what its step left).
    static Change remark(SheetStore &s, Model &m, qint64 item, const QString &text,
                         const QString &found)
    {
        // The store changes the 备注 only if it still equals found. Passing the arguments swapped
        // gives the undo, which expects the text this change left.
        return Change{[&s, item, text, found] {
                          return s.setItemRemark(item, text, SheetExpectation::remarkIs(found));
                      },
                      [&m, item, text, found] {
                          // The model refuses when the item shows no rows or its 备注 is not the one
                          // expected. On success it bumps the version, just as a store edit would.
                          if (!m.anyRowsShown({item}) || m.items[item].remark != found)
                              return false;
                          m.items[item].remark = text;
                          ++m.items[item].version;
                          return true;
                      }};
    }
    QString act(const Step &step, Copy &copy);
    QString actOnHistory(const Step &step, Copy &copy);
    void adopt(SheetStore &s);
    QString readersAgree(SheetStore &s, qint64 project, bool atTheEnd);
    // A change of the store and of the model: made now, and kept in the
    // copy's history with what takes it back.
    // again: what redoes it, when that differs from what made it.
    QString made(Copy &copy, const QString &what, const Change &now, const Change &undo,
                 const Change *again = nullptr)
    {
        // Both halves always run, so a disagreement shows up even when the store refused the
        // change.
        const bool stored = now.store();
        const bool modelled = now.model();
        if (stored != modelled)
            return disagree(what, stored, modelled, *copy.store);
        // A change that both sides refused is kept out of history, so Undo cannot reach it.
        if (stored)
            copy.record(undo, again ? *again : now);
        return QString();
    }
    static QString disagree(const QString &what, bool stored, bool modelled, SheetStore &s)
    {
        // Names what the store did against what the model expected, followed by the store's last
        // error.
        return QStringLiteral("%1：计算书%2，模型%3（%4）")
            .arg(what, stored ? QStringLiteral("做了") : QStringLiteral("拒绝了"),
                 modelled ? QStringLiteral("应当做") : QStringLiteral("应当拒绝"), s.lastError());
    }
    // An item the window added (a typed line, a copy): undone by hiding its
    // rows, done again by taking them back.
    static void keepAddition(Copy &copy, Model &m, qint64 id)
    {
        // batch and token are shared pointers because the undo writes them and the redo from
        // takeBack later reads them. Both Changes hold copies of the same pointers long after this
        // call returns.
        SheetStore &s = *copy.store;
        auto batch = std::make_shared<qint64>(0);
        auto token = std::make_shared<int>(0);
        // The undo clears the item's results and keeps the batch id; an id of 0 means nothing was
        // cleared, which counts as a refusal.
        copy.record(Change{[&s, batch, id] { return (*batch = s.clear(s.resultIds({id}))) != 0; },
                           [&m, token, id] {
                               if (!m.anyRowsShown({id}))
                                   return false;
                               *token = m.hide({id});
                               return true;
                           }},
                    takeBack(s, m, batch, token));
    }
    // Undone by taking a batch back; done again by hiding the same again.
    static Change takeBack(SheetStore &s, Model &m, const std::shared_ptr<qint64> &batch,
                           const std::shared_ptr<int> &token)
    {
        // Restores the store batch and the model token saved by the matching hide.
        return Change{[&s, batch] { return s.restore(*batch); },
                      [&m, token] { return m.restore(*token); }};
    }

    std::vector<Copy> m_copies;
    std::vector<std::function<QString()>> m_windows;
    Model m_model;
    Checks m_checks;
    // A counter shared by all copies that makes each new figure and 部位 name unique across the run.
    int m_tags = 0;
};

// Choices are taken modulo what there is when the step runs.
template <typename T> T *choose(const QVector<T *> &list, int choice)
{
    // For example, choice 7 in a list of 3 picks index 1. An empty list gives nullptr, which
    // callers must check.
    return list.isEmpty() ? nullptr : list.at(choice % list.size());
}

QString Runner::apply(const Step &step)
{
    // The step's copy choice is taken modulo the number of copies.
    Copy &copy = m_copies[size_t(step.copy) % m_copies.size()];
    const bool history = step.kind == Kind::Undo || step.kind == Kind::Redo;
    const QString failure = history ? actOnHistory(step, copy) : act(step, copy);
    // Adoption runs after every step, before the editor snapshot and the comparison, so those see
    // the projects and 部位 the store created itself.
    adopt(*copy.store);
    if (m_checks.versions)
        openEditors(copy);
    // An error from the action itself takes precedence over the full comparison.
    return failure.isEmpty() ? compare(false) : failure;
}

void Runner::openEditors(Copy &copy)
{
    // The maps are cleared first, so a StaleRemark acts on versions from the copy's last step
    // only. Items created since then have no open editor.
    copy.storeSeen.clear();
    copy.modelSeen.clear();
    for (auto item = m_model.items.cbegin(); item != m_model.items.cend(); ++item) {
        // Records the store's version and the model's version separately, because the two count
        // independently.
        copy.storeSeen.insert(item.key(), copy.store->item(item.key()).version);
        copy.modelSeen.insert(item.key(), item->version);
    }
}

QString Runner::act(const Step &step, Copy &copy)
{
    SheetStore &s = *copy.store;
    Model &m = m_model;
    // With no live project, the step does nothing and is not an error.
    ModelProject *project = choose(m.liveProjects(), step.project);
    if (!project)
        return QString();
    const qint64 projectId = project->id;
    const QVector<ModelSection *> sections = m.liveSections(projectId);
    const QVector<qint64> shown = m.shown(projectId);
    // An item id of 0 means the project shows no items. Steps that need an item return early on
    // it.
    const qint64 item = shown.isEmpty() ? 0 : shown.at(step.a % shown.size());
    ModelSection *section = choose(sections, step.b);
    const QString name = kindName(step.kind);
    switch (step.kind) {
    case Kind::Record:
    case Kind::TypedLine: {
        const bool typed = step.kind == Kind::TypedLine;
        // The figure doubles as the item's tag, and compare reads it back from the store's rows.
        const QString figure = QString::number(++m_tags);
        const qint64 id =
            s.addItem(typed ? typedLine(figure) : pipe(figure), section->id, QString());
        if (id == 0)
            return name + QStringLiteral("失败：") + s.lastError();
        // A typed line shows one row and a pipe calculation three; compare checks these counts
        // against the rows the store returns.
        m.items.insert(id, ModelItem{QString(), figure, typed ? 1 : 3, 0});
        section->items << id;
        if (!typed)
            return QString(); // a calculator's, not the window's
        keepAddition(copy, m, id);
        return QString();
    }
    case Kind::ChangeInPlace: {
        if (item == 0)
            return QString();
        // The item's kind is inferred from its row count, so a changed item keeps its own kind.
        const bool typed = m.items.value(item).rows == 1;
        const QString before = m.items.value(item).figure;
        const QString after = QString::number(++m_tags);
        // Made, undone and redone only on the figure the step found or left.
        const auto change = [&s, &m, item, typed](const QString &figure, const QString &found) {
            const auto calculation = [typed](const QString &f) {
                return typed ? typedLine(f) : pipe(f);
            };
            return Change{[&s, item, figure, found, calculation] {
                              return s.replaceItem(
                                  item, calculation(figure),
                                  SheetExpectation::calculationIs(calculation(found)));
                          },
                          [&m, item, figure, found] {
                              if (!m.anyRowsShown({item}) || m.items[item].figure != found)
                                  return false;
                              m.items[item].figure = figure;
                              ++m.items[item].version;
                              return true;
                          }};
        };
        return made(copy, name, change(after, before), change(before, after));
    }
    case Kind::Remark: {
        if (item == 0)
            return QString();
        const QString before = m.items.value(item).remark;
        // A choice divisible by 3 clears the 备注; otherwise it becomes R plus the choice. For
        // example, 7 gives R7 and 9 gives an empty 备注.
        const QString after = step.b % 3 == 0 ? QString() : QStringLiteral("R%1").arg(step.b);
        return made(copy, name, remark(s, m, item, after, before),
                    remark(s, m, item, before, after));
    }
    case Kind::StaleRemark: {
        if (item == 0 || !copy.storeSeen.contains(item))
            return QString(); // no editor was open on it
        const QString before = m.items.value(item).remark;
        const QString after = QStringLiteral("E%1").arg(step.b);
        // The store version this copy's editor saw at the last step, which may be older than the
        // item's current version.
        const qint64 storeBase = copy.storeSeen.value(item);
        const int modelBase = copy.modelSeen.value(item);
        const bool versions = m_checks.versions;
        // A redo expects the 备注 the undo restored, not the stale version.
        const Change again = remark(s, m, item, after, before);
        return made(
            copy, name,
            Change{[&s, item, after, storeBase] {
                       // The store should accept the edit only if the item is still at the version
                       // the editor opened on.
                       return s.setItemRemark(item, after, SheetExpectation::onVersion(storeBase));
                   },
                   [&m, item, after, modelBase, versions] {
                       ModelItem &edited = m.items[item];
                       // The model refuses once any edit has bumped the version since the
                       // snapshot, mirroring the store's version check.
                       if (!m.anyRowsShown({item}) || (versions && edited.version != modelBase))
                           return false;
                       edited.remark = after;
                       ++edited.version;
                       return true;
                   }},
            remark(s, m, item, before, after), &again);
    }
    case Kind::MoveToEnd:
    case Kind::MoveBefore: {
        if (item == 0)
            return QString();
        // before 0 means the item goes to the end of the target 部位.
        qint64 before = 0;
        qint64 target = section->id;
        if (step.kind == Kind::MoveBefore) {
            // Dropping an item before itself is skipped. Otherwise the item it lands before
            // determines the target 部位.
            before = shown.at(step.b % shown.size());
            if (before == item)
                return QString();
            target = m.sectionOf(before)->id;
        }
        // Where the store now holds the item. The undo puts it back there exactly.
        const QVector<SheetPlace> places = s.places({item});
        const ModelSection *from = m.sectionOf(item);
        const int at = from->items.indexOf(item);
        // The item that followed it in its old 部位, or 0 if it was last, so the model undo
        // reinserts it at the same spot.
        const qint64 next = at + 1 < from->items.size() ? from->items.at(at + 1) : 0;
        const qint64 fromId = from->id;
        // Undone and redone only while the item stands where the step left it.
        SheetExpectation there, back;
        // there is what the undo expects, namely the item in the target 部位; back is what the move
        // and its redo expect, namely the item still in its old one.
        there.sections.insert(item, target);
        back.sections.insert(item, fromId);
        return made(
            copy, name,
            Change{[&s, item, target, before, back] {
                       return s.moveItems({item}, target, before, back);
                   },
                   [&m, item, target, before, fromId] {
                       // Refuses unless the item is still in the 部位 it came from, matching the
                       // store's back expectation.
                       return m.sectionOf(item)->id == fromId && m.place(item, target, before);
                   }},
            Change{[&s, places, there] { return s.restorePlaces(places, there); },
                   [&m, item, fromId, next, target] {
                       return m.sectionOf(item)->id == target && m.place(item, fromId, next);
                   }});
    }
    case Kind::CopyTo: {
        // The project and the 部位 are both chosen from the b choice, using b and b/7, so different
        // steps reach different 部位.
        ModelProject *other = choose(m.liveProjects(), step.b);
        if (item == 0 || !other)
            return QString();
        ModelSection *into = choose(m.liveSections(other->id), step.b / 7);
        const QVector<qint64> copies = s.copyItems({item}, into->id);
        // A copy of one item must yield exactly one new id.
        if (copies.size() != 1)
            return name + QStringLiteral("失败：") + s.lastError();
        ModelItem made = m.items.value(item);
        // The copy keeps the original's figure and 备注 but starts shown, even if the original was
        // hidden.
        made.hiddenBy = 0;
        m.items.insert(copies.first(), made);
        into->items << copies.first();
        // The copy can be undone and redone like a typed line.
        keepAddition(copy, m, copies.first());
        return QString();
    }
    case Kind::NewSection: {
        const QString sectionName = QStringLiteral("S%1").arg(++m_tags);
        const qint64 id = s.createSection(projectId, sectionName);
        if (id == 0)
            return name + QStringLiteral("失败：") + s.lastError();
        // Appended at the next position among the project's live 部位. This step is not added to
        // history.
        m.sections << ModelSection{id, projectId, sectionName, int(sections.size()) + 1, 0, {}};
        return QString();
    }
    case Kind::RenameSection: {
        const qint64 id = section->id;
        const auto rename = [&s, &m, id](const QString &text) {
            return Change{[&s, id, text] { return s.renameSection(id, text); },
                          [&m, id, text] {
                              ModelSection *renamed = m.section(id);
                              if (!m.isLive(renamed))
                                  return false;
                              for (const ModelSection *other : m.liveSections(renamed->project)) {
                                  if (other->name == text && other->id != id)
                                      return false;
                              }
                              renamed->name = text;
                              return true;
                          }};
        };
        // Only five names, N0 to N4, are drawn, so collisions with a sibling 部位 are frequent. The
        // model side then refuses them, and the store must refuse too.
        return made(copy, name, rename(QStringLiteral("N%1").arg(step.a % 5)),
                    rename(section->name));
    }
    case Kind::MoveSection: {
        const qint64 id = section->id;
        const int from = sections.indexOf(section);
        // The live list is read before the step. Moving to index `to` is the change, and moving
        // back to `from` is its undo.
        const int to = step.a % sections.size();
        if (from == to)
            return QString();
        const auto move = [&s, &m, id, projectId](int index) {
            return Change{[&s, id, index] { return s.moveSection(id, index); },
                          [&m, id, index, projectId] {
                              // Moves the section within the live order and renumbers every
                              // position from 1, so the model's positions stay dense.
                              QVector<ModelSection *> order = m.liveSections(projectId);
                              const int at = order.indexOf(m.section(id));
                              if (at < 0 || index >= order.size() || !m.isLive(m.section(id)))
                                  return false;
                              order.move(at, index);
                              for (int i = 0; i < order.size(); ++i)
                                  order.at(i)->position = i + 1;
                              return true;
                          }};
        };
        return made(copy, name, move(to), move(from));
    }
    case Kind::DeleteSection:
    case Kind::DeleteItem:
    case Kind::Clear:
    case Kind::DeleteProject: {
        if (step.kind == Kind::DeleteItem && item == 0)
            return QString();
        // These are shared with takeBack, so the undo restores exactly the batch and token this
        // hide produced.
        auto batch = std::make_shared<qint64>(0);
        auto token = std::make_shared<int>(0);
        const qint64 id = section->id;
        const Kind kind = step.kind;
        // Again (a redo) it hides what is shown then; what is hidden already
        // stays under its own batch. 清空 takes the rows the window shows.
        QVector<qint64> rows;
        // The store clears the result ids it shows for the whole project, while the model hides
        // the shown items. The two must cover the same rows.
        if (kind == Kind::Clear) {
            for (const SheetRow &row : s.rows(projectId))
                rows << row.resultId;
        }
        const QVector<qint64> cleared = kind == Kind::Clear ? shown : QVector<qint64>{item};
        const Change hide{[&s, batch, kind, id, item, projectId, rows] {
                              if (kind == Kind::DeleteSection)
                                  *batch = s.removeSection(id);
                              else if (kind == Kind::DeleteProject)
                                  *batch = s.removeProject(projectId);
                              else
                                  *batch =
                                      s.clear(kind == Kind::Clear ? rows : s.resultIds({item}));
                              // An id of 0 from any of these store calls means nothing was
                              // removed, which counts as a refusal.
                              return *batch != 0;
                          },
                          [&m, token, kind, id, projectId, cleared] {
                              if (kind == Kind::DeleteSection) {
                                  if (!m.isLive(m.section(id)))
                                      return false;
                                  *token = m.hideSection(id);
                                  return true;
                              }
                              if (kind == Kind::DeleteProject) {
                                  if (m.project(projectId)->deletedBy != 0)
                                      return false;
                                  *token = m.hideProject(projectId);
                                  return true;
                              }
                              // The model refuses when none of the targeted items has a row shown;
                              // otherwise it hides them all under one token.
                              if (!m.anyRowsShown(cleared))
                                  return false;
                              *token = m.hide(cleared);
                              return true;
                          }};
        return made(copy, name, hide, takeBack(s, m, batch, token));
    }
    case Kind::NewProject:
    case Kind::RenameProject: {
        // Only six names, P0 to P5, are drawn, so creating or renaming to a name already taken is
        // common.
        const QString projectName = QStringLiteral("P%1").arg(step.a % 6);
        if (step.kind == Kind::NewProject) {
            const qint64 id = s.createProject(projectName);
            // Creation must succeed exactly when the name is free in the model. Equality here
            // means the two sides disagree, and new projects are not added to history.
            if ((id != 0) == m.nameTaken(projectName, 0))
                return disagree(name, id != 0, !m.nameTaken(projectName, 0), s);
            return QString(); // the new project and its 部位 are adopted after the step
        }
        const auto rename = [&s, &m, projectId](const QString &text) {
            return Change{[&s, projectId, text] { return s.renameProject(projectId, text); },
                          [&m, projectId, text] {
                              // Renaming is refused for a deleted project or a name another
                              // project already holds.
                              if (m.project(projectId)->deletedBy != 0 ||
                                  m.nameTaken(text, projectId))
                                  return false;
                              m.project(projectId)->name = text;
                              return true;
                          }};
        };
        return made(copy, name, rename(projectName), rename(project->name));
    }
    case Kind::Undo:
    case Kind::Redo:
        break;
    }
    return QString();
}

QString Runner::actOnHistory(const Step &step, Copy &copy)
{
    const bool undo = step.kind == Kind::Undo;
    // An undo with nothing done, or a redo with nothing left to redo, is a no-op.
    if (undo ? copy.done == 0 : copy.done == copy.steps.size())
        return QString();
    const int at = undo ? copy.done - 1 : copy.done;
    const auto taken = copy.steps.at(at);
    const Change &change = undo ? taken.first : taken.second;
    const bool stored = change.store();
    // Adopts between the two halves, so projects and 部位 the store created while applying the
    // change already exist in the model when its half looks them up.
    adopt(*copy.store);
    const bool modelled = change.model();
    if (stored != modelled)
        return disagree(kindName(step.kind), stored, modelled, *copy.store);
    // A change both sides refused is removed from history. When the refused entry was an undo, it
    // sat below done, so done drops by one. For example, with four entries and done at 3, a
    // refused undo at index 2 leaves three entries with done at 2, and the old fourth entry can
    // still be redone.
    if (stored) {
        copy.done += undo ? -1 : 1;
    } else {
        copy.steps.remove(at); // set aside, as the window does
        if (undo)
            --copy.done;
    }
    return QString();
}

// What the store made by itself: a project's first 部位, a new one when
// the last was deleted, a project when the last was.
void Runner::adopt(SheetStore &s)
{
    for (const SheetProject &project : s.projects(false)) {
        if (!m_model.project(project.id))
            m_model.projects << ModelProject{project.id, project.name, 0};
        for (const SheetSection &section : s.sections(project.id)) {
            if (!m_model.section(section.id))
                m_model.sections << ModelSection{section.id, project.id, section.name, 1, 0, {}};
        }
    }
}

// The store as every reader sees it: its projects, each with its 部位 in
// order and their items with their 备注 and figures, the count the store
// itself makes of the rows shown, the 汇总, and what the outputs hold.
QString Runner::compare(bool atTheEnd)
{
    // Everything is read through the first copy; the other copies are checked only on row counts,
    // below.
    SheetStore &s = *m_copies.front().store;
    QStringList expected;
    for (ModelProject *project : m_model.liveProjects()) {
        expected << QStringLiteral("工程 %1").arg(project->name);
        for (const ModelSection *section : m_model.liveSections(project->id)) {
            expected << QStringLiteral("[%1]").arg(section->name);
            for (qint64 id : section->items) {
                const ModelItem &item = m_model.items[id];
                // Items are listed in each 部位's model order, so the store must return them in that
                // order.
                if (item.hiddenBy == 0)
                    expected << QStringLiteral("%1×%2 %3 %4")
                                    .arg(id)
                                    .arg(item.rows)
                                    .arg(item.figure, item.remark);
            }
        }
    }
    QStringList actual;
    for (const SheetProject &project : s.projects(false)) {
        actual << QStringLiteral("工程 %1").arg(project.name);
        const QVector<SheetSection> sections = s.sections(project.id);
        const QVector<SheetRow> rows = s.rows(project.id);
        // Each item once, under its 部位, the 部位 in their order: a row out of
        // that order is a misplaced item.
        QHash<qint64, QStringList> under;
        QVector<qint64> seenSections;
        // Groups consecutive rows of the same item into one entry whose count is the item's row
        // count.
        for (int r = 0; r < rows.size();) {
            const SheetRow &row = rows.at(r);
            int count = 0;
            while (r + count < rows.size() && rows.at(r + count).itemId == row.itemId)
                ++count;
            // A 垫层 figure comes from the formula before the ×, so 12×0.5 gives 12. Any other
            // figure comes from the inputs after the last =.
            const QString figure = row.kindTitle == QStringLiteral("垫层")
                                       ? row.formula.section(QChar(0xD7), 0, 0)
                                       : row.inputs.section(QLatin1Char('='), -1);
            under[row.sectionId]
                << QStringLiteral("%1×%2 %3 %4").arg(row.itemId).arg(count).arg(figure, row.remark);
            // Each 部位's rows must be contiguous. An order such as A, B, A means an item has
            // strayed outside its 部位.
            if (seenSections.isEmpty() || seenSections.constLast() != row.sectionId) {
                if (seenSections.contains(row.sectionId))
                    return QStringLiteral("工程 %1：第 %2 项不在它的部位之中")
                        .arg(project.name)
                        .arg(row.itemNumber);
                seenSections << row.sectionId;
            }
            r += count;
        }
        for (const SheetSection &section : sections) {
            actual << QStringLiteral("[%1]").arg(section.name);
            // Taking the entries out leaves only rows whose 部位 the store did not list. These are
            // printed under [? id] so the text comparison fails.
            actual += under.take(section.id);
        }
        for (auto rest = under.cbegin(); rest != under.cend(); ++rest)
            actual << QStringLiteral("[? %1]").arg(rest.key()) << rest.value();
        const int counted = s.shownRowCount(project.id);
        if (counted != rows.size())
            return QStringLiteral("工程 %1：读到 %2 行，计算书自己数出 %3 行")
                .arg(project.name)
                .arg(rows.size())
                .arg(counted);
        // The row counts across the 汇总 must equal the number of rows the store marks as totalled.
        int totalled = 0;
        for (const SheetTotal &total : s.totals(project.id))
            totalled += total.rowCount;
        int billed = 0;
        for (const SheetRow &row : rows)
            billed += row.totalled ? 1 : 0;
        if (totalled != billed)
            return QStringLiteral("工程 %1：汇总 %2 行，明细 %3 行")
                .arg(project.name)
                .arg(totalled)
                .arg(billed);
        const QString outputs = readersAgree(s, project.id, atTheEnd);
        if (!outputs.isEmpty())
            return QStringLiteral("工程 %1：%2").arg(project.name, outputs);
    }
    if (actual != expected)
        return QStringLiteral("计算书：%1\n模型：  %2")
            .arg(actual.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    if (!s.readFailure().isEmpty())
        return QStringLiteral("读取出错：") + s.readFailure();
    for (size_t c = 0; c < m_windows.size(); ++c) {
        const QString shown = m_windows[c]();
        if (!shown.isEmpty())
            return QStringLiteral("窗口%1：%2").arg(QChar('A' + int(c))).arg(shown);
    }
    // A second copy reads what the first does.
    for (size_t c = 1; c < m_copies.size(); ++c) {
        for (const SheetProject &project : s.projects(false)) {
            // Another copy must read the same number of rows for every project the first copy
            // lists.
            if (m_copies[c].store->rows(project.id).size() != s.rows(project.id).size())
                return QStringLiteral("窗口%1读到的行数不同").arg(QChar('A' + int(c)));
        }
    }
    return QString();
}

// Uses the end-of-run reader or the per-step one. With neither set, nothing is checked. The
// expected form is each row's number and quantity, as slicedCsv returns them.
QString Runner::readersAgree(SheetStore &s, qint64 project, bool atTheEnd)
{
    const auto &reader = atTheEnd ? m_checks.atTheEnd : m_checks.afterEachStep;
    if (!reader)
        return QString();
    QStringList expected;
    for (const SheetRow &row : s.rows(project))
        expected << row.number() + QLatin1Char(' ') + row.quantity;
    const QStringList got = reader(s, project);
    if (got == expected)
        return QString();
    // Only the first eight lines of each side are shown, to keep the message short.
    return QStringLiteral("输出与计算书不同：%1 行，计算书 %2 行；输出 %3；计算书 %4")
        .arg(got.size())
        .arg(expected.size())
        .arg(got.mid(0, 8).join(QStringLiteral(", ")),
             expected.mid(0, 8).join(QStringLiteral(", ")));
}

} // namespace

// fresh runs first, so each run starts from the same empty data. failedAt is the zero-based step
// index. A difference found only by the final check is charged to the last step, and an Outcome
// with its defaults is returned when every check passed.
Outcome run(const Sequence &sequence, int copies, const std::function<void()> &fresh,
            const StoreMaker &open, const Checks &checks)
{
    fresh();
    Runner runner(copies, open, checks);
    for (int i = 0; i < sequence.size(); ++i) {
        const QString difference = runner.apply(sequence.at(i));
        if (!difference.isEmpty())
            return Outcome{false, i, difference};
    }
    const QString difference = runner.compare(true);
    if (!difference.isEmpty())
        return Outcome{false, int(sequence.size()) - 1, difference};
    return Outcome{};
}

QString failure(quint32 seed, int length, int copies, const std::function<void()> &fresh,
                const StoreMaker &open, const Checks &checks)
{
    // The same seed and action set always give the same sequence, so a reported seed can be
    // replayed.
    const Sequence sequence =
        randomSequence(seed, length, copies, checks.actions.isEmpty() ? kinds() : checks.actions);
    const Outcome first = run(sequence, copies, fresh, open, checks);
    if (first.held)
        return QString();
    // shrink keeps any failure, not necessarily the same difference, so the shortest sequence can
    // fail for another reason.
    const Sequence shortest = shrink(sequence, copies, fresh, open, checks);
    const Outcome shown = run(shortest, copies, fresh, open, checks);
    // A failure that does not come back on a second run depends on timing:
    // the first run's own sequence and difference are then what tells. The
    // difference comes first, where a log cut short still shows it.
    if (shown.held)
        return QStringLiteral("seed %1: failed once, held when run again; after step %2: %3\n%4")
            .arg(seed)
            .arg(first.failedAt + 1)
            .arg(first.difference, describe(sequence.mid(0, first.failedAt + 1)));
    return QStringLiteral("seed %1: after step %2: %3\n%4")
        .arg(seed)
        .arg(shown.failedAt + 1)
        .arg(shown.difference, describe(shortest));
}

// Reruns the sequence first and returns it unchanged if it now holds. Otherwise it keeps only the
// steps up to the failing one.
Sequence shrink(const Sequence &failing, int copies, const std::function<void()> &fresh,
                const StoreMaker &open, const Checks &checks)
{
    Sequence best = failing;
    const Outcome first = run(best, copies, fresh, open, checks);
    if (first.held)
        return best;
    best.resize(first.failedAt + 1);
    // Drop runs of steps, halving the run while nothing more can go.
    for (int chunk = std::max(1, int(best.size()) / 2); chunk >= 1; chunk /= 2) {
        bool dropped = true;
        while (dropped) {
            dropped = false;
            // Every candidate costs a full run from fresh data, so shrinking takes time that grows
            // with the sequence's length.
            for (int at = 0; at + chunk <= best.size(); ++at) {
                Sequence shorter = best;
                shorter.remove(at, chunk);
                const Outcome outcome = run(shorter, copies, fresh, open, checks);
                if (!outcome.held) {
                    shorter.resize(outcome.failedAt + 1);
                    best = shorter;
                    dropped = true;
                    break;
                }
            }
        }
    }
    return best;
}

} // namespace SheetModelCheck
