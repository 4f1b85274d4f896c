/*
 * Converts between twips and pixels and keeps the window's position within the screen.
 * limitedDragPosition adjusts each drag step by the chosen mode, while placeOnScreen corrects a
 * stored position. The functions keep no state, and positions and screen sizes must both be in
 * twips.
 */
#include "model/screen_limits.h"

#include <cmath>

namespace tavrin {

int twipsToPixels(int twips, double logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

int pixelsToTwips(int pixels, double logicalDpi) {
    // At 96 DPI, 100 pixels give 1500 twips.
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi));
}

std::optional<WindowPosition> limitedDragPosition(std::uint8_t ScreenLimitMode,
                                                  WindowPosition wanted, double windowWidth,
                                                  double windowHeight, const ScreenArea& screen) {
    const double S = screen.width;
    const double A = screen.workAreaHeight;
    WindowPosition p = wanted;
    switch (ScreenLimitMode) {
    case 0:
        return p;
    case 1:
        if (p.left < 0)
            p.left = 0;
        if (p.top < 0)
            p.top = 0;
        if (windowWidth + p.left > S)
            p.left = S - windowWidth;
        if (windowHeight + p.top > A)
            p.top = A - windowHeight;
        return p;
    case 2:
        // Negative places also count as near the edge.
        if (p.left < kDockingDistance)
            p.left = 0;
        if (p.top < kDockingDistance)
            p.top = 0;
        // With S = 15360 and a width of 3000, a left of 12200 ends at 15200, beyond 15160, and
        // snaps to 12360.
        if (windowWidth + p.left > S - kDockingDistance)
            p.left = S - windowWidth;
        if (windowHeight + p.top > A - kDockingDistance)
            p.top = A - windowHeight;
        return p;
    default:
        return std::nullopt;
    }
}

StoredPlace placeOnScreen(StoredPlace place, const ScreenArea& screen) {
    if (place.WindowLeft > screen.width)
        place.WindowLeft = 0;
    if (place.WindowTop > screen.height)
        place.WindowTop = 0;
    return place;
}

} // namespace tavrin
