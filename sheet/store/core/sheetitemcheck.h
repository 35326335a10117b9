#pragma once

#include "sheet/model/sheetitem.h"

class QSqlQuery;

// Within a change: whether an item is still what an undo or a redo left
// (SheetExpectation). When it is not, *error names what it is now, so that
// the user learns what the other change was.
class SheetItemCheck
{
public:
    static bool holds(QSqlQuery &query, qint64 itemId, const SheetExpectation &expected,
                      QString *error);

private:
    static bool remarkHolds(QSqlQuery &query, qint64 itemId, const QString &remark, QString *error);
    static bool calculationHolds(QSqlQuery &query, qint64 itemId, const Calculation &calculation,
                                 QString *error);
    static bool sectionHolds(QSqlQuery &query, qint64 itemId, qint64 sectionId, QString *error);
};
