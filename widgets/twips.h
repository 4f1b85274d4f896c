#pragma once

#include "model/screen_limits.h"

class QWidget;
class QRect;

namespace tavrin {

// Twips and pixels by the logical DPI of the screen the widget is on.
int twipsToPixels(const QWidget& widget, int twips);
int pixelsToTwips(const QWidget& widget, int pixels);
QRect twipsRect(const QWidget& widget, int left, int top, int width, int height);

} // namespace tavrin
