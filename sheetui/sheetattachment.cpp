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
    new FirstPaintWatcher(mainWindow, [sheet] { sheet->start(); });
    return sheet;
}
