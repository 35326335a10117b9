#pragma once

#include "drawingkit.h"

// The drawing a calculator page shows for one kind of object, found by the
// kind's stable ASCII id (such as "circular-pile"), so that the pages' own
// descriptions of their kinds can name the drawing they need.
struct KindDrawing
{
    QString kind;
    Drawing drawing;
};

// Every kind's drawing, once.
const QVector<KindDrawing> &kindDrawings();

// The painters behind the table, in 100 % coordinates.
void paintRectangularPile(QPainter &p);
void paintCircularPile(QPainter &p);
void paintBallBottomPile(QPainter &p);
void paintWellPile1(QPainter &p);
void paintWellPile2(QPainter &p);
void paintPipe(QPainter &p);
void paintDuct(QPainter &p);
void paintValve(QPainter &p);
void paintFlange(QPainter &p);
void paintElbow90(QPainter &p);
void paintElbow45(QPainter &p);
void paintHead(QPainter &p);
