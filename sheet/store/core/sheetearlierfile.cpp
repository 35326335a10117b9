/*
 * Turns SheetCarriedState into compact JSON and back, and turns a carry-in report into the lines
 * of its notice. Every 64-bit number is written as a decimal string. The skipped set is sorted, so
 * equal states give equal bytes. Reading fills a missing or unparsable field with 0 or empty.
 */
#include "sheet/store/core/sheetearlierfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Ids and values are written as strings because a JSON number is a double and loses exactness
// beyond 2^53.
QJsonObject idMap(const QHash<qint64, qint64> &map)
{
    QJsonObject object;
    for (auto at = map.cbegin(); at != map.cend(); ++at)
        object.insert(QString::number(at.key()), QString::number(at.value()));
    return object;
}

QHash<qint64, qint64> idMap(const QJsonObject &object)
{
    QHash<qint64, qint64> map;
    // A key or value that does not parse as a number comes back as 0, since QString::toLongLong
    // returns 0 on failure.
    for (auto at = object.begin(); at != object.end(); ++at)
        map.insert(at.key().toLongLong(), at.value().toString().toLongLong());
    return map;
}

} // namespace

QByteArray SheetCarriedState::toBytes() const
{
    QJsonObject object;
    object.insert(QStringLiteral("lastItem"), QString::number(lastItem));
    object.insert(QStringLiteral("lastItemCreated"), QString::number(lastItemCreated));
    // QSet's order is unspecified; sorting keeps the bytes the same for the same set.
    QVector<qint64> sorted(skipped.cbegin(), skipped.cend());
    std::sort(sorted.begin(), sorted.end());
    QJsonArray list;
    for (const qint64 id : qAsConst(sorted))
        list.append(QString::number(id));
    object.insert(QStringLiteral("skipped"), list);
    object.insert(QStringLiteral("projects"), idMap(projects));
    object.insert(QStringLiteral("sections"), idMap(sections));
    object.insert(QStringLiteral("fingerprint"), QString::fromLatin1(fingerprint));
    object.insert(QStringLiteral("stamp"), QString::fromLatin1(stamp));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

SheetCarriedState SheetCarriedState::fromBytes(const QByteArray &bytes)
{
    SheetCarriedState state;
    // Bytes that are not a JSON object give an empty object, so every field keeps its default and
    // the result's isEmpty() is true.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    state.lastItem = object.value(QStringLiteral("lastItem")).toString().toLongLong();
    state.lastItemCreated = object.value(QStringLiteral("lastItemCreated")).toString().toLongLong();
    for (const QJsonValue &id : object.value(QStringLiteral("skipped")).toArray())
        state.skipped.insert(id.toString().toLongLong());
    state.projects = idMap(object.value(QStringLiteral("projects")).toObject());
    state.sections = idMap(object.value(QStringLiteral("sections")).toObject());
    state.fingerprint = object.value(QStringLiteral("fingerprint")).toString().toLatin1();
    state.stamp = object.value(QStringLiteral("stamp")).toString().toLatin1();
    return state;
}

QString SheetCarryInReport::text() const
{
    QStringList lines;
    for (const Source &source : sources) {
        // later picks the sentence for items an earlier version added after a previous carrying;
        // otherwise the first carrying is told, with its count of new projects.
        lines << (source.later
                      ? QStringLiteral("%1 的较早版本在上次记入之后又记入的 %2 项已补记入。")
                            .arg(source.program)
                            .arg(source.items)
                      : QStringLiteral("%1 原来单独保存的计算书已记入共用的计算书：%2 项，"
                                       "新建工程 %3 个。")
                            .arg(source.program)
                            .arg(source.items)
                            .arg(source.projects));
    }
    for (const Joined &project : joined)
        lines << QStringLiteral("同名工程“%1”已合并为一个：%2。")
                     .arg(project.project, project.counts.join(QStringLiteral("，")));
    // Problems come last, after one line per source and one per joined project.
    lines << problems;
    return lines.join(QLatin1Char('\n'));
}
