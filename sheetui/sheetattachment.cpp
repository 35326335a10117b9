/*
 * Builds the 计算书 window for a main window, feeds it every published calculation, and ties it to
 * the title bar both ways. The follow lambda connects one SheetStore's signals to the title bar
 * and returns a function that writes the current project's name into the link. It runs for the
 * first store and again for each store the sheet reports as replaced. Opening the store waits for
 * the main window's first paint.
 */
#include "sheetattachment.h"

#include "calcsheet.h"
#include "calculationfeed.h"
#include "firstpaintwatcher.h"
#include "titlebar.h"

CalcSheet *attachCalcSheet(QWidget *mainWindow, TitleBar *titleBar, const QString &programTitle)
{
    auto *sheet = new CalcSheet(programTitle, mainWindow);
    QObject::connect(CalculationFeed::instance(), &CalculationFeed::calculated, sheet,
                     &CalcSheet::record);
    QObject::connect(titleBar, &TitleBar::sheetRequested, sheet, &CalcSheet::showWindow);
    QObject::connect(sheet, &CalcSheet::editingChanged, titleBar, &TitleBar::setSheetEditing);
    QObject::connect(sheet, &CalcSheet::itemReplaced, titleBar, &TitleBar::confirmSheetChanged);
    // Again for a store that 服务器… put in the first one's place.
    const auto follow = [titleBar](SheetStore *store) {
        QObject::connect(store, &SheetStore::pendingChanged, titleBar,
                         [titleBar, store](int count) {
                             // The count comes with the signal; the reason is asked of the store
                             // at that moment.
                             titleBar->setSheetPending(count, store->pendingReason());
                         });
        // The project's name is read once the store is open, after the first
        // paint; its 部位 once it has more than its first, unnamed one.
        const auto place = [store] {
            const bool named = store->hasNamedSections(store->currentProject());
            const QString project = store->currentProjectName();
            // With named 部位 the link reads, for example, "Project · Section"; while only the
            // first, unnamed 部位 exists it reads the project name alone.
            return named ? project + QStringLiteral(" · ") + store->currentSectionName() : project;
        };
        const auto showProject = [titleBar, place] { titleBar->setSheetProject(place()); };
        // Each of these four signals can change the project or 部位 name, so each one writes the
        // link again.
        for (auto signal : {&SheetStore::currentProjectChanged, &SheetStore::projectsChanged,
                            &SheetStore::sectionsChanged, &SheetStore::currentSectionChanged})
            QObject::connect(store, signal, titleBar, showProject);
        // Confirmed with where it went, 部位 and all.
        QObject::connect(store, &SheetStore::itemRecorded, titleBar,
                         [titleBar, place] { titleBar->confirmSheetRecorded(place()); });
        return showProject;
    };
    const auto showProject = follow(sheet->store());
    QObject::connect(sheet, &CalcSheet::storeReplaced, titleBar,
                     [titleBar, follow](SheetStore *store) {
                         // The new store's pending state is shown at once, without waiting for its
                         // next pendingChanged.
                         titleBar->setSheetPending(store->pendingCount(), store->pendingReason());
                         // The returned function is called straight away, so the link names the
                         // new store's project at once.
                         follow(store)();
                     });
    // start() runs only inside this callback, after the main window has painted; only then is the
    // project named.
    new FirstPaintWatcher(mainWindow, [sheet, showProject] {
        sheet->start();
        showProject();
    });
    return sheet;
}
