#include "kinddrawings.h"

const QVector<KindDrawing> &kindDrawings()
{
    // The pile and pipe drawings keep the file names the programs have always
    // loaded; the pipe and duct leave their corners transparent.
    static const QVector<KindDrawing> table{
        {QStringLiteral("rectangular-pile"),
         {QStringLiteral("pile/rectangularstake"), QSize(140, 174), Qt::white,
          paintRectangularPile}},
        {QStringLiteral("circular-pile"),
         {QStringLiteral("pile/circulestake"), QSize(140, 152), Qt::white, paintCircularPile}},
        {QStringLiteral("ball-bottom-pile"),
         {QStringLiteral("pile/circuleballstake"), QSize(140, 144), Qt::white,
          paintBallBottomPile}},
        {QStringLiteral("well-pile-1"),
         {QStringLiteral("pile/wellpile1stake"), QSize(140, 213), Qt::white, paintWellPile1}},
        {QStringLiteral("well-pile-2"),
         {QStringLiteral("pile/wellpile2stake"), QSize(140, 143), Qt::white, paintWellPile2}},
        {QStringLiteral("pipe"),
         {QStringLiteral("insulcoat/pipeline"), QSize(140, 140), Qt::transparent, paintPipe}},
        {QStringLiteral("duct"),
         {QStringLiteral("insulcoat/havc"), QSize(143, 130), Qt::transparent, paintDuct}},
        {QStringLiteral("valve"),
         {QStringLiteral("insulcoat/valve"), QSize(143, 130), Qt::white, paintValve}},
        {QStringLiteral("flange"),
         {QStringLiteral("insulcoat/flange"), QSize(143, 130), Qt::white, paintFlange}},
        {QStringLiteral("elbow-90"),
         {QStringLiteral("insulcoat/elbow90"), QSize(143, 130), Qt::white, paintElbow90}},
        {QStringLiteral("elbow-45"),
         {QStringLiteral("insulcoat/elbow45"), QSize(143, 130), Qt::white, paintElbow45}},
        {QStringLiteral("head"),
         {QStringLiteral("insulcoat/head"), QSize(143, 130), Qt::white, paintHead}},
    };
    return table;
}
