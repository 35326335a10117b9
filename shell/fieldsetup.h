#pragma once

#include <QString>

#include <initializer_list>

class QFont;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRegExpValidator;
class QWidget;

// Widgets that the pages of both programs set up alike.

// The 14-pixel text font of pages, fields and buttons.
QFont textFont();

// Object name, style, height, font and no context menu: what input and result
// fields have in common.
void setUpField(QLineEdit *edit);

// A result field: a field the user can select and copy from but not type into.
void setUpResultField(QLineEdit *edit);

// Lets a screen reader speak a field by the caption beside it (without its
// colon); nothing visible changes.
void nameAfterCaption(QWidget *field, QLabel *caption);

// The thin grey rule between the navigation and the pages, and between a
// page's inputs and its results.
QFrame *createSeparator(QWidget *parent, int width);

// A text label in the 14-pixel font.
QLabel *createTextLabel(const QString &text, QWidget *page);

// A page's drawing, sharp on high-DPI screens too.
QLabel *createDrawing(const QString &resource, QWidget *page);

// The 70 x 28 "计算" button in the accent style.
QPushButton *createCalcButton(QWidget *page);

// A calculation runs only when every input has a text.
bool allFilled(std::initializer_list<const QLineEdit *> fields);

// A validator over one of the shared input patterns.
QRegExpValidator *createPatternValidator(const QString &pattern, QObject *parent);
