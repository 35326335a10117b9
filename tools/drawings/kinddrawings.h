#pragma once

#include "drawingkit.h"

// The painter of one kind's drawing, found by the kind's stable ASCII id
// (such as "circular-pile"). Each painter registers itself next to its code;
// the kind's description gives the drawing's resource name and size.
struct KindPainter
{
    void (*paint)(QPainter &);
    QColor ground; // Qt::white, or Qt::transparent
};

// Registers a painter at start-up: a file-scope object per painter.
struct KindPainterRegistration
{
    KindPainterRegistration(const char *kindId, void (*paint)(QPainter &),
                            const QColor &ground = Qt::white);
};

// None when no painter was registered for the kind.
const KindPainter *kindPainter(const QString &kindId);
