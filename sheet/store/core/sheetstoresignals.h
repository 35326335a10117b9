#pragma once

#include "sheet/model/sheetitem.h"
#include "sheet/store/core/sheetstoretypes.h"

#include <QObject>
#include <QString>

// What a store tells its windows. The store's parts emit these themselves,
// knowing the store only as this.
class SheetStoreSignals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void itemAdded(const SheetItem &item); // items of the current project only
    // A calculation was written to the file (now or after waiting), into
    // the project named.
    void itemRecorded(const QString &projectName);
    // Rows deleted, restored, changed, moved or added: those of projectId
    // from the item at fromOrder on (SheetRow::order); 0 and 0 for any.
    void itemsChanged(qint64 projectId = 0, qint64 fromOrder = 0);
    void itemRemarkChanged(qint64 itemId, const QString &remark);
    void notice(SheetStoreNotice kind, const QString &path);
    void projectsChanged();
    void currentProjectChanged();
    void sectionsChanged();
    void currentSectionChanged();
    void pendingChanged(int count);
    void carryOverStarted();
    void carryOverFinished();
    // A server told of a commit, this copy's own or another's: the store's
    // changedElsewhere() says which.
    void changedOnServer();
};
