#pragma once

#include <QString>

class QFont;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QRegExpValidator;
class QWidget;

// Set-up shared by every input and result field of both programs.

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

// A validator over one of the shared input patterns.
QRegExpValidator *createPatternValidator(const QString &pattern, QObject *parent);
