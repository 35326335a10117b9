#pragma once

#include "sheet/store/sheetstorecontext.h"
#include "sheet/store/sqlite/sheetlock.h"

#include <functional>
#include <memory>

class QThread;

// Carrying a damaged file over into a fresh one, safe against a kill at any
// moment. The fresh file is built by a store of its own, on a worker thread
// when the store carries over in the background, and takes the damaged
// file's place under the lock that opening took.
class SheetStoreCarryOver
{
public:
    using Outcome = SheetStoreContext::Outcome;

    explicit SheetStoreCarryOver(SheetStoreContext &context) : m_context(context) {}

    static void setStepForTesting(std::function<void(const QString &step)> step);

    // Under the lock, before the file is looked at: completes an exchange a
    // kill interrupted, or removes an unfinished fresh file.
    void finishInterrupted();
    // Keeps the lock until the fresh file is in place.
    void start(std::unique_ptr<SheetLock> lock);
    // A build still running is waited for and left unfinished.
    void waitForBuild();

private:
    struct Built
    {
        bool built = false;
        QString error;
        int items = 0;
        int rows = 0;
        bool deletionsUnread = false;
    };
    static Built buildFresh(const QString &damagedPath, const QString &freshPath);
    void finish(const Built &built);
    static void removeLeftovers(const QString &path);

    SheetStoreContext &m_context;
    std::unique_ptr<SheetLock> m_lock;
    QThread *m_thread = nullptr;
};
