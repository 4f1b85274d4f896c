#include "widgets/image_list.h"

#include <QColor>
#include <QImage>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace tavrin {
namespace {

struct Looks {
    const char* button;
    int normal;
    int over;
    int pressed;
};

// The image buttons and the pictures of their three looks.
const Looks buttonLooks[] = {
    {"open", 8, 17, 7},      {"save", 1, 18, 11},  {"help", 6, 19, 5},
    {"about", 2, 20, 12},    {"reset", 10, 21, 9}, {"backup", 13, 22, 14},
    {"restore", 15, 23, 16}, {"exit", 4, 24, 3},   {"minimise", 25, 26, 27},
};

QSize expectedSize(int number) {
    switch (number) {
    case 3:
    case 4:
    case 24:
    case 25:
    case 26:
    case 27:
        return {16, 15};
    case 9:
    case 10:
    case 21:
        return {154, 32};
    case 28:
        return {105, 153};
    case 29:
        return {42, 64};
    case 30:
        return {401, 200};
    case 31:
        return {419, 502};
    default:
        return {83, 32};
    }
}

QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Mean of a measure of each pixel (0..255), the opaque parts weighted by their alpha.
template <class Measure> double alphaWeightedMean(const QImage& image, Measure measure) {
    double sum = 0;
    double weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            sum += a * measure(p);
            weight += a;
        }
    }
    return sum / weight;
}

// Brightness.
double meanLuminance(const QImage& image) {
    return alphaWeightedMean(
        image, [](QRgb p) { return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p); });
}

// Colourfulness: the largest minus the smallest channel.
double meanChroma(const QImage& image) {
    return alphaWeightedMean(image, [](QRgb p) {
        return double(std::max({qRed(p), qGreen(p), qBlue(p)}) -
                      std::min({qRed(p), qGreen(p), qBlue(p)}));
    });
}

// Mean difference per colour channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

double relativeLuminance(double luma) {
    const double c = luma / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

TEST(ImageList1, EveryPictureLoadsAtItsSizeAndTwiceItForHighDpi) {
    for (int number = 1; number <= 31; ++number) {
        SCOPED_TRACE(number);
        const QPixmap picture = ImageList1(number);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), expectedSize(number));
        const QPixmap sharp = ImageList1(number, true);
        ASSERT_FALSE(sharp.isNull());
        EXPECT_EQ(sharp.size(), expectedSize(number) * 2);
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), expectedSize(number));
    }
}

// A look changes at every movement of the mouse and nine panels share one background: each
// picture is decoded once and shared from then on.
TEST(ImageList1, EachPictureIsDecodedOnce) {
    for (int number = 1; number <= 31; ++number) {
        SCOPED_TRACE(number);
        const qint64 first = ImageList1(number).cacheKey();
        QPixmapCache::clear(); // Qt's own cache forgets; the list does not
        EXPECT_EQ(ImageList1(number).cacheKey(), first);
    }
    EXPECT_NE(ImageList1(1).cacheKey(), ImageList1(2).cacheKey());
    const qint64 splash = splashPicture().cacheKey();
    QPixmapCache::clear();
    EXPECT_EQ(splashPicture().cacheKey(), splash);
}

// The start-up window's picture is forgotten once that window hides: asked for again, it is
// decoded again, the same picture.
TEST(ImageList1, TheSplashPictureReleasedIsDecodedAgain) {
    const QPixmap first = splashPicture();
    const QImage pixels = first.toImage();
    releaseSplashPicture();
    const QPixmap again = splashPicture();
    EXPECT_NE(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(again.toImage(), pixels);
    EXPECT_EQ(splashPicture().cacheKey(), again.cacheKey()); // and kept from then on
}

// The start-up's first pictures decoded ahead on another thread are the same pictures, whether
// that thread is done before they are asked for, decodes them while they are, or never runs.
TEST(ImageList1, PicturesDecodedAheadAreTheSamePictures) {
    releaseSplashPicture();
    const QImage splash = splashPicture().toImage();
    ASSERT_FALSE(splash.isNull());

    releaseSplashPicture();
    decodeStartUpPicturesAhead()(); // done first
    EXPECT_EQ(splashPicture().toImage(), splash);

    for (int i = 0; i < 20; ++i) { // at the same time, one way or the other
        releaseSplashPicture();
        std::thread ahead(decodeStartUpPicturesAhead());
        const QImage taken = splashPicture().toImage();
        ahead.join();
        EXPECT_EQ(taken, splash);
    }
    EXPECT_EQ(imageOf(ImageList1(31)).size(), expectedSize(31));

    releaseSplashPicture();
    const auto neverRun = decodeStartUpPicturesAhead();
    EXPECT_EQ(splashPicture().toImage(), splash); // asked for, not waited for
}

TEST(ImageList1, NumbersOutsideTheListGiveNoPicture) {
    EXPECT_TRUE(ImageList1(0).isNull());
    EXPECT_TRUE(ImageList1(32).isNull());
}

// Mouse-over lights a button up, pressing sinks it into shadow, and each look is far
// enough from the others to be seen at a glance.
TEST(ImageList1, TheThreeLooksOfEachButtonDiffer) {
    for (const Looks& looks : buttonLooks) {
        SCOPED_TRACE(looks.button);
        const QImage normal = imageOf(ImageList1(looks.normal));
        const QImage over = imageOf(ImageList1(looks.over));
        const QImage pressed = imageOf(ImageList1(looks.pressed));
        ASSERT_EQ(normal.size(), over.size());
        ASSERT_EQ(normal.size(), pressed.size());
        EXPECT_GT(meanDifference(normal, over), 10.0);
        EXPECT_GT(meanDifference(normal, pressed), 10.0);
        EXPECT_GT(meanDifference(over, pressed), 10.0);
        EXPECT_GT(meanLuminance(over), meanLuminance(normal) + 8.0);
        EXPECT_LT(meanLuminance(pressed), meanLuminance(normal) - 8.0);
    }
}

TEST(ImageList1, DisabledSaveAndResetAreGreyedCopiesOfTheirButtons) {
    const struct {
        QPixmap disabled;
        int normal;
    } cases[] = {{saveDisabledPicture(), 1}, {resetDisabledPicture(), 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normal);
        const QImage normal = imageOf(ImageList1(c.normal));
        const QImage disabled = imageOf(c.disabled);
        ASSERT_EQ(disabled.size(), normal.size());
        EXPECT_GT(meanDifference(normal, disabled), 10.0);
        EXPECT_LT(meanChroma(disabled), 10.0);
        EXPECT_GT(meanChroma(normal), 40.0);
    }
}

// A placeholder covers the whole preview and shows a bright mark (the question mark) on
// a dark, framed ground.
TEST(ImageList1, PortraitPlaceholdersAreOpaqueDarkPicturesWithABrightMark) {
    for (const int number : {28, 29}) {
        SCOPED_TRACE(number);
        const QImage placeholder = imageOf(ImageList1(number));
        ASSERT_FALSE(placeholder.isNull());
        double brightestInside = 0;
        const int frame = placeholder.width() / 12;
        for (int y = 0; y < placeholder.height(); ++y) {
            for (int x = 0; x < placeholder.width(); ++x) {
                const QColor c = placeholder.pixelColor(x, y);
                ASSERT_EQ(c.alpha(), 255);
                const bool inside = x > frame && x < placeholder.width() - frame && y > frame &&
                                    y < placeholder.height() / 2;
                if (inside) {
                    brightestInside = std::max(brightestInside, c.valueF() * 255.0);
                }
            }
        }
        EXPECT_LT(meanLuminance(placeholder), 90.0);
        EXPECT_GT(brightestInside, 180.0);
    }
}

// The section panels carry light labels (light grey and white); they must stand out
// against the panel picture at a contrast of at least 4.5 to 1.
TEST(ImageList1, LightLabelsReadOnThePanelBackground) {
    const double panel = relativeLuminance(meanLuminance(imageOf(ImageList1(30))));
    const double lightGrey = relativeLuminance(0xC0);
    EXPECT_GT((lightGrey + 0.05) / (panel + 0.05), 4.5);
}

TEST(ProgramPictures, SplashIconAndPointerHaveTheirSizes) {
    EXPECT_EQ(splashPicture().size(), QSize(497, 320)); // 7455 x 4800 twips at 96 DPI
    const QIcon icon = programIcon();
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}));
    const QCursor pointer = programCursor();
    EXPECT_EQ(pointer.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(pointer.hotSpot(), QPoint(1, 1));
    // The pointer's tip is drawn at its hot spot.
    EXPECT_GT(qAlpha(pointer.pixmap().toImage().pixel(2, 3)), 200);
}

} // namespace
} // namespace tavrin
