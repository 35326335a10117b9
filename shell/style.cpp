/*
 * Defines the shared font names and style-sheet texts. Qualified selectors match only widgets with
 * those object names.
 */
#include "style.h"

// The family that navigation entries and the title bar pass to FontHelper::createFont.
const QString PreferredFontFamily = QStringLiteral("Microsoft YaHei");
const QString FallbackFontFamily = QStringLiteral("SimSun");

// The runs of blanks inside the style sheets are kept as they are: the texts
// are compared verbatim by tests and must stay identical in both programs.
const QString CalcButtonStyle = QStringLiteral(
    "QPushButton#calcButton{    color:rgb(0, 144, 250); border:1px solid rgb(3, 149, 238); "
    "border-radius:2px;    }    QPushButton#calcButton:hover{    color:rgb(255, 255, 255); "
    "background-color:rgb(0, 144, 250); border:1px solid rgb(3, 149, 238);border-radius:2px;}"
    "    QPushButton#calcButton:pressed{    color:rgb(0, 144, 250);background-color:transparent;"
    "border:1px solid rgb(3, 149, 238);border-radius:2px;}");

// Grey at rest; on hover the text and border take the accent blue.
const QString CopyButtonStyle = QStringLiteral(
    "QPushButton#copyButton{       color:rgb(119, 119, 119); border:1px solid rgb(187, 187, 187);"
    " border-radius:2px;    }       QPushButton#copyButton:hover{       color:rgb(0, 144, 250); "
    "border:1px solid rgb(0, 144, 250);border-radius:2px;}       "
    "QPushButton#copyButton:pressed{       color:rgb(119, 119, 119);;border:1px solid rgb(187, "
    "187, 187);border-radius:2px;}");

// Matches only QLineEdit widgets named lineEdit.
const QString LineEditStyle = QStringLiteral(
    "QLineEdit#lineEdit{        border:1px solid rgb(187, 187, 187); border-radius:2px;}");

// The selectors are unqualified, so every button, header section, table and line edit under the
// widget carrying this sheet takes this look; disabled buttons turn pale grey.
const QString SheetWindowStyle = QStringLiteral(
    "QPushButton{color:rgb(0, 144, 250); background-color:rgb(255, 255, 255); "
    "border:1px solid rgb(3, 149, 238); border-radius:2px; padding:4px 12px;}"
    "QPushButton:hover{color:rgb(255, 255, 255); background-color:rgb(0, 144, 250);}"
    "QPushButton:pressed{color:rgb(0, 144, 250); background-color:transparent;}"
    "QPushButton:disabled{color:rgb(187, 187, 187); border:1px solid rgb(221, 221, 221);}"
    "QHeaderView::section{color:rgb(255, 255, 255); background-color:rgb(0, 144, 250); "
    "border:none; border-right:1px solid rgb(0, 133, 241); padding:4px 6px;}"
    "QTableView{selection-color:rgb(255, 255, 255); selection-background-color:rgb(0, 144, 250); "
    "gridline-color:rgb(221, 227, 234);}"
    "QLineEdit{border:1px solid rgb(187, 187, 187); border-radius:2px; padding:1px 3px;}");

const QString SeparatorStyle = QStringLiteral("color: #dfdfdf; background-color:#E5E5E5;");
// The same blue as Style's accent constants, so the selected bar matches the selected entry's
// text.
const QString SelectedBarStyle = QStringLiteral("background-color:rgb(0, 144, 250)");
// Transparent rather than hidden: the bar keeps its fixed size, so the row's layout stays the same
// whichever entry is selected.
const QString UnselectedBarStyle = QStringLiteral("background-color:transparent");
// Each list item is at least 24 pixels high, and the selected item is white on the accent blue.
const QString SelectorStyle = QStringLiteral(
    "QComboBox QAbstractItemView{color:rgb(0, 0, 0); background-color:rgb(255, 255, 255); "
    "outline:none;}"
    "QComboBox QAbstractItemView::item{min-height:24px; padding:0px 4px;}"
    "QComboBox QAbstractItemView::item:selected{color:rgb(255, 255, 255); "
    "background-color:rgb(0, 144, 250);}");
