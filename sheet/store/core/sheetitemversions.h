#pragma once

#include "sheet/store/core/sheetstorecontext.h"

#include <utility>

class QSqlQuery;

// Two estimators on one server: a change to an item is refused when someone
// else changed it since this copy read it (its version), and an item whose
// commit went through though the connection broke before the answer is
// found by its token instead of being written twice.
class SheetItemVersions
{
public:
    explicit SheetItemVersions(SheetStoreContext &context) : m_context(context) {}

    // Within a change to an item; see the definition.
    bool claimVersion(QSqlQuery &query, qint64 itemId, const SheetExpectation &expected,
                      bool *conflict);
    // After that change: the new version is this copy's once committed.
    void keepClaimed(bool committed);
    static bool writtenBefore(QSqlQuery &query, SheetItem *item, const Calculation &calculation,
                              const QString &token);

private:
    SheetStoreContext &m_context;
    std::pair<qint64, qint64> m_claimed{0, 0}; // item id, version
};
