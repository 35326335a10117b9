#pragma once

#include <QString>

class CalcSheet;
class QWidget;
class TitleBar;

// Gives a main window its 计算书: every calculation a page publishes is kept,
// the title bar's link opens the window, and the database is opened once the
// main window has painted itself, never before.
CalcSheet *attachCalcSheet(QWidget *mainWindow, TitleBar *titleBar, const QString &programTitle);
