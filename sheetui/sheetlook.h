#pragma once

class QFont;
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

} // namespace SheetLook
