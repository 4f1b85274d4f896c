#include "twips.h"

#include <QRect>
#include <QWidget>

#include <cmath>

namespace tavrin {

int twipsToPixels(int twips, double logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

int pixelsToTwips(int pixels, double logicalDpi) {
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi));
}

int twipsToPixels(const QWidget& widget, int twips) {
    return twipsToPixels(twips, widget.logicalDpiX());
}

int pixelsToTwips(const QWidget& widget, int pixels) {
    return pixelsToTwips(pixels, widget.logicalDpiX());
}

QRect twipsRect(const QWidget& widget, int left, int top, int width, int height) {
    return {twipsToPixels(widget, left), twipsToPixels(widget, top), twipsToPixels(widget, width),
            twipsToPixels(widget, height)};
}

} // namespace tavrin
