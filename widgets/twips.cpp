#include "twips.h"

#include <QRect>
#include <QWidget>

namespace tavrin {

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
