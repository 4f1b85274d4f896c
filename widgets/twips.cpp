/*
 * Converts between twips, 1440 to the inch, and pixels, taking the horizontal logical DPI for both
 * axes.
 */
#include "twips.h"

#include <QRect>
#include <QWidget>

#include <cmath>

namespace tavrin {

int twipsToPixels(const QWidget& widget, int twips) {
    return twipsToPixels(twips, widget.logicalDpiX());
}

int pixelsToTwips(const QWidget& widget, int pixels) {
    return pixelsToTwips(pixels, widget.logicalDpiX());
}

double exactTwips(const QWidget& widget, int pixels) {
    // The floating-point constant keeps fractions: at 96 DPI one pixel is 15.0 twips, at 144 DPI
    // 10.0.
    return pixels * 1440.0 / widget.logicalDpiX();
}

WindowPosition exactTwips(const QWidget& widget, QPoint pixels) {
    return {exactTwips(widget, pixels.x()), exactTwips(widget, pixels.y())};
}

QPoint pixelsAt(const QWidget& widget, const WindowPosition& twips) {
    // At 96 DPI, 100 twips come to 6.67 pixels and round to 7; lround takes halves away from zero.
    const double pixelsPerTwip = widget.logicalDpiX() / 1440.0;
    return {static_cast<int>(std::lround(twips.left * pixelsPerTwip)),
            static_cast<int>(std::lround(twips.top * pixelsPerTwip))};
}

QRect twipsRect(const QWidget& widget, int left, int top, int width, int height) {
    return {twipsToPixels(widget, left), twipsToPixels(widget, top), twipsToPixels(widget, width),
            twipsToPixels(widget, height)};
}

} // namespace tavrin
