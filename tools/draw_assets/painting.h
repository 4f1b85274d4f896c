#pragma once

#include "pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tavrin::art {

// The painting helpers the pictures share.

inline const QColor windowColour(71, 56, 37); // the window's own colour, under every picture
inline const QColor rimColour(18, 12, 6);

struct Metal {
    QColor top;
    QColor middle;
    QColor bottom;
};
Metal metalFor(Look look);
QLinearGradient metalGradient(const Metal& metal, double top, double bottom);

// A transparent picture of the logical size at the pixel ratio.
QImage canvas(QSize size, double ratio);
void beginPainting(QPainter& painter);
QPainterPath roundedRect(const QRectF& rect, double radius);
QFont serifFont(double pixelSize, bool bold = true);

// A gold frame band inside `outer`.
void paintFrame(QPainter& painter, const QRectF& outer, double band);
void paintRivet(QPainter& painter, QPointF centre, double radius, Look look);
void paintDiamond(QPainter& painter, QPointF centre, double radius, const QBrush& brush);
// "Tavrin" in gold between two flourishes, with its subtitle, in the area.
void paintTitle(QPainter& painter, QSize size, double ratio, const QRectF& area);
// A vignette: clear inside `clearUpTo` of the radius, then darkening to `edgeAlpha` black.
void darkenEdges(QPainter& painter, const QRectF& all, double radius, double clearUpTo,
                 int edgeAlpha);

} // namespace tavrin::art
