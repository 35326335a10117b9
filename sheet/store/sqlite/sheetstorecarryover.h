#pragma once

#include "sheet/store/core/sheetstorecontext.h"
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
    struct Built
    {
        bool built = false;
        QString error;
        int items = 0;
        int rows = 0;
        bool deletionsUnread = false;
    };
    // Opens a store of its own on the fresh file and fills it (salvageInto());
    // runs on any thread, touching nothing of the store that called it.
    using Build = Built (*)(const QString &damagedPath, const QString &freshPath);

    SheetStoreCarryOver(SheetStoreContext &context, Build build)
        : m_context(context), m_build(build)
    {
    }

    // What the fresh store's opening made is filled with the damaged file's
    // readable rows, and left as one file, whole.
    static Built salvageInto(SheetStoreContext &fresh, const QString &damagedPath);

    static void setStepForTesting(std::function<void(const QString &step)> step);

    // Under the lock, before the file is looked at: completes an exchange a
    // kill interrupted, or removes an unfinished fresh file.
    void finishInterrupted();
    // Keeps the lock until the fresh file is in place.
    void start(std::unique_ptr<SheetLock> lock);
    // A build still running is waited for and left unfinished.
    void waitForBuild();

private:
    static Built buildFresh(Build build, const QString &damagedPath, const QString &freshPath);
    void finish(const Built &built);
    static void removeLeftovers(const QString &path);

    SheetStoreContext &m_context;
    const Build m_build;
    std::unique_ptr<SheetLock> m_lock;
    QThread *m_thread = nullptr;
};
