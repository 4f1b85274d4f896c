#pragma once

#include "model/screen_limits.h"

#include <QPoint>

class QWidget;
class QRect;

namespace tavrin {

// Twips and pixels by the logical DPI of the screen the widget is on.
int twipsToPixels(const QWidget& widget, int twips);
int pixelsToTwips(const QWidget& widget, int pixels);
QRect twipsRect(const QWidget& widget, int left, int top, int width, int height);

// Unrounded, for the screen limits, which work in fractions of a twip: a length, and a place
// in pixels as a place in twips and back (rounded to the nearest pixel).
double exactTwips(const QWidget& widget, int pixels);
WindowPosition exactTwips(const QWidget& widget, QPoint pixels);
QPoint pixelsAt(const QWidget& widget, const WindowPosition& twips);

} // namespace tavrin
