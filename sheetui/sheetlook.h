#pragma once

class QFont;
class QLabel;
class QPushButton;
class QString;
class QRect;
class QScreen;
class QWidget;

// The calculators' look for the 计算书 window: their font and blue, and a
// place for it on the screen whatever the scale.
namespace SheetLook {

QFont font();
void apply(QWidget *window);
// The window's frame kept inside the screen's available area: shrunk to fit,
// then moved in.
void fitIntoScreen(QWidget *window, QScreen *screen);
// A button of the bars over the table: named, with its tip, never default.
QPushButton *barButton(const QString &text, const QString &tip, const QString &name,
                       QWidget *parent);
// Hints and messages in grey, keeping the window's font.
void greyText(QLabel *label);

} // namespace SheetLook
