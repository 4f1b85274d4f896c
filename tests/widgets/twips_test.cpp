#include "widgets/twips.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(Twips, RoundToTheNearestPixel) {
    EXPECT_EQ(twipsToPixels(6285, 96), 419);
    EXPECT_EQ(twipsToPixels(7535, 96), 502);
    EXPECT_EQ(twipsToPixels(7, 96), 0);
    EXPECT_EQ(twipsToPixels(8, 96), 1);
    EXPECT_EQ(twipsToPixels(1440, 120), 120);
    EXPECT_EQ(pixelsToTwips(419, 96), 6285);
}

// The drag band's limits work in fractions of a twip: a place goes to twips unrounded and
// comes back to the nearest pixel.
TEST(Twips, APlaceGoesToTwipsUnroundedAndBackToTheNearestPixel) {
    QWidget window;
    const double twipsPerPixel = 1440.0 / window.logicalDpiX();
    const WindowPosition place = exactTwips(window, QPoint(7, -3));
    EXPECT_DOUBLE_EQ(place.left, 7 * twipsPerPixel);
    EXPECT_DOUBLE_EQ(place.top, -3 * twipsPerPixel);
    EXPECT_DOUBLE_EQ(exactTwips(window, 419), 419 * twipsPerPixel);
    EXPECT_EQ(pixelsAt(window, place), QPoint(7, -3));
    EXPECT_EQ(pixelsAt(window, {7.4 * twipsPerPixel, 7.6 * twipsPerPixel}), QPoint(7, 8));
}

} // namespace
} // namespace tavrin
