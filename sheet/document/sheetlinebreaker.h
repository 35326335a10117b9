#pragma once

#include <QStringList>

class QFont;
class QPaintDevice;

// A printed cell's text broken into lines that fit its width, never cut: at
// its own line breaks, after a blank, an operator or a closing bracket,
// before an opening one, between Chinese characters where possible, and
// anywhere else but inside a character (a surrogate pair stays whole).
class SheetLineBreaker
{
public:
    static QStringList wrap(const QString &text, const QFont &font, qreal width,
                            QPaintDevice *device);
    // The widest of the text's own lines, unbroken.
    static qreal naturalWidth(const QString &text, const QFont &font, QPaintDevice *device);
};
