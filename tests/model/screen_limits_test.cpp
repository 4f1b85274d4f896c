#include "model/screen_limits.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// A 1920 x 1080 screen at 15 twips a pixel with a 48-pixel panel at its bottom.
constexpr ScreenArea kScreen{28800, 16200, 15480};
// The main window: 6285 x 7535 twips.
constexpr double W = 6285;
constexpr double H = 7535;

std::optional<WindowPosition> drag(std::uint8_t mode, double left, double top, double width = W,
                                   double height = H) {
    return limitedDragPosition(mode, {left, top}, width, height, kScreen);
}

TEST(ScreenLimits, EachModeAgainstTheScreenAndTheWorkArea) {
    const struct {
        std::uint8_t mode;
        WindowPosition wanted;
        std::optional<WindowPosition> placed;
    } cases[] = {
        // Boundless: anywhere, even off the screen.
        {0, {-500, -900}, WindowPosition{-500, -900}},
        {0, {30000, 20000}, WindowPosition{30000, 20000}},
        // Bound to Screen: the screen's edges, the full width, the work area's bottom.
        {1, {-10, -1}, WindowPosition{0, 0}},
        {1, {25000, 100}, WindowPosition{28800 - W, 100}},
        {1, {100, 9000}, WindowPosition{100, 15480 - H}}, // on the panel's top, not the screen's
        {1, {150, 250}, WindowPosition{150, 250}},
        {1, {28800 - W, 15480 - H}, WindowPosition{28800 - W, 15480 - H}},
        // Bound and Docking: within 200 twips of an edge the window snaps against it.
        {2, {150, 1000}, WindowPosition{0, 1000}},
        {2, {250, 1000}, WindowPosition{250, 1000}},
        {2, {1000, 199.5}, WindowPosition{1000, 0}},
        {2, {1000, 200}, WindowPosition{1000, 200}},
        {2, {28800 - W - 150, 1000}, WindowPosition{28800 - W, 1000}},
        {2, {28800 - W - 250, 1000}, WindowPosition{28800 - W - 250, 1000}},
        {2, {1000, 15480 - H - 150}, WindowPosition{1000, 15480 - H}},
        {2, {-3000, 40000}, WindowPosition{0, 15480 - H}},
        // Locked in Place, and any larger value: no move.
        {3, {500, 500}, std::nullopt},
        {4, {500, 500}, std::nullopt},
        {255, {500, 500}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.mode) << " " << c.wanted.left << "," << c.wanted.top);
        EXPECT_EQ(drag(c.mode, c.wanted.left, c.wanted.top), c.placed);
    }
}

TEST(ScreenLimits, AWindowLargerThanTheScreenEndsOnTheUpperLimits) {
    // The lower limits come first, so the right and bottom edges win.
    EXPECT_EQ(drag(1, 100, 100, 30000, 17000), (WindowPosition{28800 - 30000, 15480 - 17000}));
    EXPECT_EQ(drag(2, 100, 100, 30000, 17000), (WindowPosition{28800 - 30000, 15480 - 17000}));
    // Taller than the work area: the top goes above the screen's top edge.
    EXPECT_LT(drag(1, 0, 0, W, 16000)->top, 0);
}

TEST(StoredPlaceOnScreen, OnlyAPlaceBeyondTheScreenGoesBackToZero) {
    const struct {
        StoredPlace stored, used;
    } cases[] = {
        {{28800, 16200}, {28800, 16200}}, // on the edge: kept
        {{28801, 16200}, {0, 16200}},     {{100, 16201}, {100, 0}}, {{40000, 40000}, {0, 0}},
        {{-2000, -100}, {-2000, -100}}, // negative: kept, partly off the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.WindowLeft << "," << c.stored.WindowTop);
        EXPECT_EQ(placeOnScreen(c.stored, kScreen), c.used);
    }
}

} // namespace
} // namespace tavrin
