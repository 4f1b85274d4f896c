#include "widgets/twips.h"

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

} // namespace
} // namespace tavrin
