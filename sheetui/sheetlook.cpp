/*
 * Helpers that give the 计算书 window its font and style sheet, keep it within a screen's available
 * area, make the bar buttons and grey out labels. They hold no state, and each one acts only on
 * the widget passed in.
 */
#include "sheetlook.h"

#include <QPushButton>

#include "fonthelper.h"
#include "style.h"

#include <QLabel>
#include <QScreen>
#include <QWidget>

QFont SheetLook::font()
{
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    // A pixel size set after the point size replaces it, so Style::EntryPixelSize decides the
    // height.
    font.setPixelSize(Style::EntryPixelSize);
    return font;
}

void SheetLook::apply(QWidget *window)
{
    window->setFont(font());
    window->setStyleSheet(SheetWindowStyle);
}

void SheetLook::fitIntoScreen(QWidget *window, QScreen *screen)
{
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame's decoration, as far as the window system has told it.
    const QSize decoration = window->frameGeometry().size() - window->geometry().size();
    const QSize room = area.size() - decoration;
    // Only shrinks: a 1400×900 window in a 1366×728 room becomes 1366×728, while an 800×600 one
    // stays as it is.
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    QRect frame = window->frameGeometry();
    frame.setSize(window->size() + decoration);
    // Right and bottom are pulled in first, then left and top, so if the frame is still larger
    // than the area, its top-left corner stays on screen.
    frame.moveRight(qMin(frame.right(), area.right()));
    frame.moveBottom(qMin(frame.bottom(), area.bottom()));
    frame.moveLeft(qMax(frame.left(), area.left()));
    frame.moveTop(qMax(frame.top(), area.top()));
    window->move(frame.topLeft());
}

QPushButton *SheetLook::barButton(const QString &text, const QString &tip, const QString &name,
                                  QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // So it never becomes a default button that Return would press.
    button->setAutoDefault(false);
    return button;
}

// From the palette, so that the label keeps the window's font.
void SheetLook::greyText(QLabel *label)
{
    QPalette palette = label->palette();
    // Over the table's base the label draws with Text, elsewhere WindowText.
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    label->setPalette(palette);
}
