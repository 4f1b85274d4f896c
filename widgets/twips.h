#pragma once

class QWidget;
class QRect;

namespace tavrin {

// A twip is 1/1440 inch; at 96 DPI a pixel is 15 twips. Rounded to the nearest pixel.
int twipsToPixels(int twips, double logicalDpi);
int pixelsToTwips(int pixels, double logicalDpi);

// The same by the logical DPI of the screen the widget is on.
int twipsToPixels(const QWidget& widget, int twips);
int pixelsToTwips(const QWidget& widget, int pixels);
QRect twipsRect(const QWidget& widget, int left, int top, int width, int height);

} // namespace tavrin
