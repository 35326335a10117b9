/*
 * Maps each kind id to its painter and ground. File-scope registration objects fill the table
 * before main; it is a function-local static so it exists whatever order static initialisation
 * runs in.
 */
#include "kinddrawings.h"

#include <QHash>

static QHash<QString, KindPainter> &painters()
{
    static QHash<QString, KindPainter> table;
    return table;
}

KindPainterRegistration::KindPainterRegistration(const char *kindId, void (*paint)(QPainter &),
                                                 const QColor &ground)
{
    painters().insert(QString::fromLatin1(kindId), {paint, ground});
}

const KindPainter *kindPainter(const QString &kindId)
{
    const auto found = painters().constFind(kindId);
    return found == painters().constEnd() ? nullptr : &found.value();
}
