#pragma once

#include <cstdint>
#include <optional>

namespace tavrin {

// A twip is 1/1440 inch; at 96 DPI a pixel is 15 twips. Rounded to the nearest pixel or twip.
int twipsToPixels(int twips, double logicalDpi);
int pixelsToTwips(int pixels, double logicalDpi);

// The screen as the window's limits see it, in twips: its width and height, and the height of
// the work area (the screen less the desktop's panels).
struct ScreenArea {
    int width = 0;
    int height = 0;
    int workAreaHeight = 0;

    bool operator==(const ScreenArea&) const = default;
};

// A window's top-left corner on the screen, in twips.
struct WindowPosition {
    double left = 0;
    double top = 0;

    bool operator==(const WindowPosition&) const = default;
};

// ScreenLimitMode: 0 "Boundless", 1 "Bound to Screen", 2 "Bound and Docking", 3 "Locked in
// Place".
inline constexpr std::uint8_t kLockedInPlace = 3;
// Within this many twips of an edge a docking window snaps against it.
inline constexpr double kDockingDistance = 200;

// Where one step of a drag takes a window of the given size (twips) that the pointer would put
// at `wanted`. The left and top limits are the screen's edges, the right one its width, the
// bottom one the work area's height; the lower limits are applied first, so a window larger
// than the screen ends with its right or bottom edge on the limit. nullopt in mode 3 and any
// mode above it: the window does not move.
std::optional<WindowPosition> limitedDragPosition(std::uint8_t ScreenLimitMode,
                                                  WindowPosition wanted, double windowWidth,
                                                  double windowHeight, const ScreenArea& screen);

// The stored place as the main window's activation uses it: a WindowLeft beyond the screen's
// width or a WindowTop beyond its height becomes 0 (a place on the edge, or negative, stays).
struct StoredPlace {
    std::int32_t WindowLeft = 0;
    std::int32_t WindowTop = 0;

    bool operator==(const StoredPlace&) const = default;
};
StoredPlace placeOnScreen(StoredPlace place, const ScreenArea& screen);

} // namespace tavrin
