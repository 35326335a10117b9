#include "sheetmodelcheck.h"

#include "sheetfixtures.h"
#include "sheetsummary.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>

namespace SheetModelCheck {

const QVector<Kind> &kinds()
{
    static const QVector<Kind> list{Kind::Record,        Kind::Remark,     Kind::MoveToEnd,
                                    Kind::MoveBefore,    Kind::NewSection, Kind::MoveSection,
                                    Kind::DeleteSection, Kind::DeleteItem, Kind::Undo,
                                    Kind::Redo};
    return list;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Record:
        return QStringLiteral("记入一项到部位");
    case Kind::Remark:
        return QStringLiteral("修改备注");
    case Kind::MoveToEnd:
        return QStringLiteral("移动到部位…");
    case Kind::MoveBefore:
        return QStringLiteral("拖到另一项之前");
    case Kind::NewSection:
        return QStringLiteral("新建部位");
    case Kind::MoveSection:
        return QStringLiteral("部位上移/下移");
    case Kind::DeleteSection:
        return QStringLiteral("删除部位");
    case Kind::DeleteItem:
        return QStringLiteral("删除一项");
    case Kind::Undo:
        return QStringLiteral("撤销");
    case Kind::Redo:
        return QStringLiteral("重做");
    }
    return QString();
}

Sequence randomSequence(quint32 seed, int length, int copies)
{
    QRandomGenerator random(seed);
    Sequence sequence;
    // A few items first, so that the actions have something to act on.
    for (int i = 0; i < 3; ++i)
        sequence << Step{Kind::Record, 0, 0, 0};
    while (sequence.size() < length) {
        const Kind kind = kinds().at(int(random.bounded(quint32(kinds().size()))));
        sequence << Step{kind, int(random.bounded(quint32(copies))), int(random.bounded(1000u)),
                         int(random.bounded(1000u))};
    }
    return sequence;
}

QString describe(const Sequence &sequence)
{
    QStringList lines;
    for (int i = 0; i < sequence.size(); ++i) {
        const Step &step = sequence.at(i);
        lines << QStringLiteral("%1. 窗口%2：%3 (%4, %5)")
                     .arg(i + 1)
                     .arg(QChar('A' + step.copy))
                     .arg(kindName(step.kind))
                     .arg(step.a)
                     .arg(step.b);
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// The model: 部位 in their order (a deleted one keeps its place, as taking
// it back shows), each with its items in order, deleted ones among them.
struct Section
{
    qint64 id = 0;
    QString name;
    int position = 0;
    int deletedBy = 0; // the batch that deleted it
    QVector<qint64> items;
};

struct Model
{
    QVector<Section> sections;
    QHash<qint64, QString> remarks;
    QHash<qint64, int> hiddenBy; // item → the batch that deleted its rows
    int batches = 0;

    QVector<Section *> live()
    {
        QVector<Section *> list;
        for (Section &section : sections) {
            if (section.deletedBy == 0)
                list << &section;
        }
        std::sort(list.begin(), list.end(), [](const Section *a, const Section *b) {
            return a->position != b->position ? a->position < b->position : a->id < b->id;
        });
        return list;
    }
    Section *sectionOf(qint64 item)
    {
        for (Section &section : sections) {
            if (section.items.contains(item))
                return &section;
        }
        return nullptr;
    }
    Section *section(qint64 id)
    {
        for (Section &section : sections) {
            if (section.id == id)
                return &section;
        }
        return nullptr;
    }
    QVector<qint64> shown()
    {
        QVector<qint64> list;
        for (const Section *section : live()) {
            for (qint64 item : section->items) {
                if (hiddenBy.value(item) == 0)
                    list << item;
            }
        }
        return list;
    }
    // The item to the end of the 部位, or before another item of it when
    // that one is there still.
    bool place(qint64 item, qint64 sectionId, qint64 before)
    {
        Section *target = section(sectionId);
        if (!target || target->deletedBy != 0)
            return false;
        sectionOf(item)->items.removeOne(item);
        const int at = target->items.indexOf(before);
        if (before == 0 || at < 0)
            target->items << item;
        else
            target->items.insert(at, item);
        return true;
    }
    int hideItem(qint64 item)
    {
        hiddenBy[item] = ++batches;
        return batches;
    }
    int hideSection(qint64 id)
    {
        Section *s = section(id);
        s->deletedBy = ++batches;
        for (qint64 item : s->items) {
            if (hiddenBy.value(item) == 0)
                hiddenBy[item] = batches;
        }
        return batches;
    }
    void restore(int batch)
    {
        for (auto i = hiddenBy.begin(); i != hiddenBy.end(); ++i) {
            if (i.value() == batch)
                i.value() = 0;
        }
        for (Section &section : sections) {
            if (section.deletedBy == batch)
                section.deletedBy = 0;
        }
    }
    void renumber(const QVector<Section *> &order)
    {
        for (int i = 0; i < order.size(); ++i)
            order.at(i)->position = i + 1;
    }
};

// A change as the window keeps it: on the store and on the model alike.
struct Change
{
    std::function<bool()> store;
    std::function<bool()> model;
};

struct HistoryStep
{
    Change undo;
    Change redo;
};

struct Copy
{
    std::unique_ptr<SheetStore> store;
    QVector<HistoryStep> steps;
    int done = 0;

    void record(const Change &undo, const Change &redo)
    {
        steps.resize(done);
        steps << HistoryStep{undo, redo};
        done = steps.size();
    }
};

class Runner
{
public:
    Runner(int copies, const StoreMaker &open)
    {
        for (int c = 0; c < copies; ++c) {
            m_copies.push_back(Copy{open(), {}, 0});
            m_copies.back().store->open();
        }
        SheetStore &first = store(0);
        m_project = first.currentProject();
        const QVector<SheetSection> sections = first.sections(m_project);
        m_model.sections << Section{sections.at(0).id, sections.at(0).name, 1, 0, {}};
    }

    // Runs the step; empty when the store still equals the model.
    QString apply(const Step &step)
    {
        Copy &copy = m_copies[size_t(step.copy) % m_copies.size()];
        SheetStore &s = *copy.store;
        Model &m = m_model;
        const QVector<qint64> shown = m.shown();
        const QVector<Section *> live = m.live();
        const qint64 item = shown.isEmpty() ? 0 : shown.at(step.a % shown.size());
        switch (step.kind) {
        case Kind::Record: {
            Section *target = live.at(step.a % live.size());
            const qint64 id =
                s.addItem(pipeCalculation(QString::number(++m_tags)), target->id, QString());
            if (id == 0)
                return QStringLiteral("记入失败：") + s.lastError();
            target->items << id;
            break;
        }
        case Kind::Remark: {
            if (item == 0)
                break;
            const QString before = m.remarks.value(item);
            const QString after = QStringLiteral("R%1").arg(step.b);
            if (!s.setItemRemark(item, after))
                return QStringLiteral("备注失败：") + s.lastError();
            m.remarks[item] = after;
            const auto set = [&m, &s, item](const QString &text) {
                return Change{[&s, item, text] { return s.setItemRemark(item, text); },
                              [&m, item, text] {
                                  // Refused once its rows are deleted.
                                  if (m.hiddenBy.value(item) != 0 ||
                                      m.sectionOf(item)->deletedBy != 0)
                                      return false;
                                  m.remarks[item] = text;
                                  return true;
                              }};
            };
            copy.record(set(before), set(after));
            break;
        }
        case Kind::MoveToEnd:
        case Kind::MoveBefore: {
            if (item == 0)
                break;
            qint64 before = 0;
            qint64 target = live.at(step.b % live.size())->id;
            if (step.kind == Kind::MoveBefore) {
                before = shown.at(step.b % shown.size());
                if (before == item)
                    break;
                target = m.sectionOf(before)->id;
            }
            const QVector<SheetPlace> places = s.places({item});
            Section *from = m.sectionOf(item);
            const int at = from->items.indexOf(item);
            const qint64 next = at + 1 < from->items.size() ? from->items.at(at + 1) : 0;
            const qint64 fromId = from->id;
            if (!s.moveItems({item}, target, before))
                return QStringLiteral("移动失败：") + s.lastError();
            m.place(item, target, before);
            copy.record(
                Change{[&s, places] { return s.restorePlaces(places); },
                       [&m, item, fromId, next] { return m.place(item, fromId, next); }},
                Change{[&s, item, target, before] { return s.moveItems({item}, target, before); },
                       [&m, item, target, before] { return m.place(item, target, before); }});
            break;
        }
        case Kind::NewSection: {
            const QString name = QStringLiteral("S%1").arg(++m_names);
            const qint64 id = s.createSection(m_project, name);
            if (id == 0)
                return QStringLiteral("新建部位失败：") + s.lastError();
            m.sections << Section{id, name, int(live.size()) + 1, 0, {}};
            break;
        }
        case Kind::MoveSection: {
            Section *moved = live.at(step.a % live.size());
            const int from = live.indexOf(moved);
            const int to = step.b % live.size();
            if (!s.moveSection(moved->id, to))
                return QStringLiteral("移动部位失败：") + s.lastError();
            const auto move = [&m](qint64 id, int index) {
                QVector<Section *> order = m.live();
                Section *section = m.section(id);
                const int at = order.indexOf(section);
                if (at < 0 || index >= order.size())
                    return false;
                order.move(at, index);
                m.renumber(order);
                return true;
            };
            move(moved->id, to);
            const qint64 id = moved->id;
            copy.record(Change{[&s, id, from] { return s.moveSection(id, from); },
                               [move, id, from] { return move(id, from); }},
                        Change{[&s, id, to] { return s.moveSection(id, to); },
                               [move, id, to] { return move(id, to); }});
            break;
        }
        case Kind::DeleteSection: {
            const qint64 id = live.at(step.a % live.size())->id;
            auto batch = std::make_shared<qint64>(s.removeSection(id));
            if (*batch == 0)
                return QStringLiteral("删除部位失败：") + s.lastError();
            auto token = std::make_shared<int>(m.hideSection(id));
            adoptNewSections(s);
            copy.record(Change{[&s, batch] { return s.restore(*batch); },
                               [&m, token] {
                                   m.restore(*token);
                                   return true;
                               }},
                        Change{[&s, batch, id] {
                                   *batch = s.removeSection(id);
                                   return *batch != 0;
                               },
                               [&m, token, id] {
                                   if (m.section(id)->deletedBy != 0)
                                       return false;
                                   *token = m.hideSection(id);
                                   return true;
                               }});
            break;
        }
        case Kind::DeleteItem: {
            if (item == 0)
                break;
            const QVector<qint64> rows = s.resultIds({item});
            auto batch = std::make_shared<qint64>(s.remove(rows));
            if (*batch == 0)
                return QStringLiteral("删除失败：") + s.lastError();
            auto token = std::make_shared<int>(m.hideItem(item));
            copy.record(Change{[&s, batch] { return s.restore(*batch); },
                               [&m, token] {
                                   m.restore(*token);
                                   return true;
                               }},
                        Change{[&s, batch, rows] {
                                   *batch = s.clear(rows);
                                   return *batch != 0;
                               },
                               [&m, token, item] {
                                   // Nothing to delete once it is hidden already.
                                   if (m.hiddenBy.value(item) != 0)
                                       return false;
                                   *token = m.hideItem(item);
                                   return true;
                               }});
            break;
        }
        case Kind::Undo:
        case Kind::Redo: {
            const bool undo = step.kind == Kind::Undo;
            if (undo ? copy.done == 0 : copy.done == copy.steps.size())
                break;
            const int at = undo ? copy.done - 1 : copy.done;
            const HistoryStep taken = copy.steps.at(at);
            const Change &change = undo ? taken.undo : taken.redo;
            const bool stored = change.store();
            adoptNewSections(s);
            const bool modelled = change.model();
            if (stored != modelled)
                return QStringLiteral("%1：计算书%2，模型%3（%4）")
                    .arg(kindName(step.kind), stored ? "做了" : "拒绝了",
                         modelled ? "应当做" : "应当拒绝", s.lastError());
            if (!stored)
                copy.steps.remove(at); // set aside, as the window does
            if (stored)
                copy.done += undo ? -1 : 1;
            else if (undo)
                --copy.done;
            break;
        }
        }
        return compare();
    }

private:
    SheetStore &store(int copy) { return *m_copies[size_t(copy)].store; }

    // A project keeps a 部位: deleting its last makes a new empty one.
    void adoptNewSections(SheetStore &s)
    {
        for (const SheetSection &section : s.sections(m_project)) {
            if (!m_model.section(section.id))
                m_model.sections << Section{section.id, section.name, 1, 0, {}};
        }
    }

    // The store as every reader sees it: its rows in order, under their
    // 部位 with their 备注, the 部位 in order, and the counts an output
    // checks itself against.
    QString compare()
    {
        SheetStore &s = store(0);
        QStringList expected;
        for (const Section *section : m_model.live()) {
            expected << QStringLiteral("[%1]").arg(section->name);
            for (qint64 item : section->items) {
                if (m_model.hiddenBy.value(item) == 0)
                    expected << QStringLiteral("%1 %2").arg(item).arg(m_model.remarks.value(item));
            }
        }
        QStringList actual;
        qint64 section = -1;
        qint64 last = 0;
        QHash<qint64, QString> names;
        const QVector<SheetSection> sections = s.sections(m_project);
        for (const SheetSection &part : sections)
            names.insert(part.id, part.name);
        const QVector<SheetRow> rows = s.rows(m_project);
        int listed = 0;
        for (const SheetRow &row : rows) {
            if (row.itemId == last)
                continue;
            last = row.itemId;
            // Empty 部位 between are listed too, as the window shows them.
            while (listed < sections.size() && row.sectionId != section) {
                section = sections.at(listed++).id;
                actual << QStringLiteral("[%1]").arg(names.value(section));
            }
            if (row.sectionId != section)
                actual << QStringLiteral("[? %1]").arg(row.sectionId);
            actual << QStringLiteral("%1 %2").arg(row.itemId).arg(row.remark);
        }
        while (listed < sections.size())
            actual << QStringLiteral("[%1]").arg(sections.at(listed++).name);
        if (actual != expected)
            return QStringLiteral("计算书：%1\n模型：  %2")
                .arg(actual.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
        const int counted = s.shownRowCount(m_project);
        if (counted != rows.size())
            return QStringLiteral("读到 %1 行，计算书自己数出 %2 行").arg(rows.size()).arg(counted);
        int totalled = 0;
        for (const SheetTotal &total : s.totals(m_project))
            totalled += total.rowCount;
        if (totalled != rows.size())
            return QStringLiteral("汇总 %1 行，明细 %2 行").arg(totalled).arg(rows.size());
        if (!s.readFailure().isEmpty())
            return QStringLiteral("读取出错：") + s.readFailure();
        return QString();
    }

    std::vector<Copy> m_copies;
    Model m_model;
    qint64 m_project = 0;
    int m_tags = 0;
    int m_names = 0;
};

} // namespace

Outcome run(const Sequence &sequence, int copies, const std::function<void()> &fresh,
            const StoreMaker &open)
{
    fresh();
    Runner runner(copies, open);
    for (int i = 0; i < sequence.size(); ++i) {
        const QString difference = runner.apply(sequence.at(i));
        if (!difference.isEmpty())
            return Outcome{false, i, difference};
    }
    return Outcome{};
}

Sequence shrink(const Sequence &failing, int copies, const std::function<void()> &fresh,
                const StoreMaker &open)
{
    Sequence best = failing;
    const Outcome first = run(best, copies, fresh, open);
    if (first.held)
        return best;
    best.resize(first.failedAt + 1);
    // Drop runs of steps, halving the run while nothing more can go.
    for (int chunk = std::max(1, best.size() / 2); chunk >= 1; chunk /= 2) {
        bool dropped = true;
        while (dropped) {
            dropped = false;
            for (int at = 0; at + chunk <= best.size(); ++at) {
                Sequence shorter = best;
                shorter.remove(at, chunk);
                const Outcome outcome = run(shorter, copies, fresh, open);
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
