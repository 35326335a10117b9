#pragma once

#include <QString>

class CalcSheet;
class QWidget;
class TitleBar;

// Gives a main window its 计算书: every calculation a page publishes is kept,
// the title bar's link opens the window, and the database is opened once the
// main window has painted itself, never before. The link names the current
// project and shows how many calculations wait to be written, or which item
// the next calculation changes.
CalcSheet *attachCalcSheet(QWidget *mainWindow, TitleBar *titleBar, const QString &programTitle);
