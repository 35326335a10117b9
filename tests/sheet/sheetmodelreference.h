#pragma once

// The reference model of a 计算书: projects, their 部位 in order (a deleted
// one keeps its place, as taking it back shows), each with its items in
// order, deleted ones among them, and what each deletion hid, so that taking
// it back shows exactly that again. Plain lists: no keys, no layout.

#include <QHash>
#include <QString>
#include <QVector>

#include <algorithm>

namespace SheetModelCheck {

struct ModelProject
{
    qint64 id = 0;
    QString name;
    int deletedBy = 0;
};

struct ModelSection
{
    qint64 id = 0;
    qint64 project = 0;
    QString name;
    int position = 0;
    int deletedBy = 0;
    QVector<qint64> items;
};

struct ModelItem
{
    QString remark;
    QString figure; // what the calculation was made from
    int rows = 0;
    int hiddenBy = 0;
    int version = 0; // one more for each change of its 备注 or its figures
};

struct Model
{
    QVector<ModelProject> projects;
    QVector<ModelSection> sections;
    QHash<qint64, ModelItem> items;
    int batches = 0;

    ModelProject *project(qint64 id)
    {
        auto found = std::find_if(projects.begin(), projects.end(),
                                  [id](const ModelProject &p) { return p.id == id; });
        return found == projects.end() ? nullptr : &*found;
    }
    ModelSection *section(qint64 id)
    {
        auto found = std::find_if(sections.begin(), sections.end(),
                                  [id](const ModelSection &s) { return s.id == id; });
        return found == sections.end() ? nullptr : &*found;
    }
    ModelSection *sectionOf(qint64 item)
    {
        auto found = std::find_if(sections.begin(), sections.end(),
                                  [item](const ModelSection &s) { return s.items.contains(item); });
        return found == sections.end() ? nullptr : &*found;
    }
    QVector<ModelProject *> liveProjects()
    {
        QVector<ModelProject *> list;
        for (ModelProject &p : projects) {
            if (p.deletedBy == 0)
                list << &p;
        }
        return list;
    }
    bool isLive(const ModelSection *s)
    {
        return s && s->deletedBy == 0 && project(s->project)->deletedBy == 0;
    }
    QVector<ModelSection *> liveSections(qint64 projectId)
    {
        QVector<ModelSection *> list;
        for (ModelSection &s : sections) {
            if (s.project == projectId && s.deletedBy == 0)
                list << &s;
        }
        std::sort(list.begin(), list.end(), [](const ModelSection *a, const ModelSection *b) {
            return a->position != b->position ? a->position < b->position : a->id < b->id;
        });
        return list;
    }
    // Whether a deletion left some of these items' rows: an edit of an item
    // whose rows are all deleted is refused, a deletion of nothing too.
    bool anyRowsShown(const QVector<qint64> &list)
    {
        return std::any_of(list.cbegin(), list.cend(),
                           [this](qint64 item) { return items.value(item).hiddenBy == 0; });
    }
    QVector<qint64> shown(qint64 projectId)
    {
        QVector<qint64> list;
        for (const ModelSection *s : liveSections(projectId)) {
            for (qint64 item : s->items) {
                if (items.value(item).hiddenBy == 0)
                    list << item;
            }
        }
        return list;
    }
    // The item to the end of a live 部位, or before another item of it
    // when that one is there still.
    bool place(qint64 item, qint64 sectionId, qint64 before)
    {
        ModelSection *target = section(sectionId);
        if (!isLive(target))
            return false;
        sectionOf(item)->items.removeOne(item);
        const int at = target->items.indexOf(before);
        if (before == 0 || at < 0)
            target->items << item;
        else
            target->items.insert(at, item);
        return true;
    }
    int hide(const QVector<qint64> &list)
    {
        ++batches;
        for (qint64 item : list) {
            if (items[item].hiddenBy == 0)
                items[item].hiddenBy = batches;
        }
        return batches;
    }
    int hideSection(qint64 id)
    {
        const int batch = hide(section(id)->items);
        section(id)->deletedBy = batch;
        return batch;
    }
    int hideProject(qint64 id)
    {
        QVector<qint64> all;
        for (const ModelSection &s : sections) {
            if (s.project == id)
                all += s.items;
        }
        const int batch = hide(all);
        project(id)->deletedBy = batch;
        return batch;
    }
    bool nameTaken(const QString &name, qint64 self)
    {
        for (const ModelProject *p : liveProjects()) {
            if (p->name == name && p->id != self)
                return true;
        }
        return false;
    }
    // Whatever the batch hid comes back; a project whose name was taken
    // meanwhile comes back as "name (2)". False when the batch hid nothing.
    bool restore(int batch)
    {
        bool any = false;
        for (ModelProject &p : projects) {
            if (p.deletedBy != batch)
                continue;
            QString name = p.name;
            for (int n = 2; nameTaken(name, p.id); ++n)
                name = QStringLiteral("%1 (%2)").arg(p.name).arg(n);
            p.name = name;
            p.deletedBy = 0;
            any = true;
        }
        for (ModelSection &s : sections) {
            if (s.deletedBy == batch) {
                s.deletedBy = 0;
                any = true;
            }
        }
        // An item whose 部位 or project another deletion took stays hidden,
        // under that deletion.
        for (auto item = items.begin(); item != items.end(); ++item) {
            if (item->hiddenBy != batch)
                continue;
            const ModelSection *s = sectionOf(item.key());
            item->hiddenBy = s->deletedBy != 0 ? s->deletedBy : project(s->project)->deletedBy;
            any = true;
        }
        return any;
    }
};

} // namespace SheetModelCheck
