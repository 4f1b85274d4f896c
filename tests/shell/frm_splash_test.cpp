/*
 * Each test builds its own FrmSplash: first its look before it is shown, then its signals and its
 * picture once the window is exposed. The picture is judged by counting bright points in a grab of
 * the window, so no reference image is needed.
 */
#include "shell/frm_splash.h"

#include "widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(FrmSplash, IsABlackBorderlessWindowCentredOnTheScreen) {
    FrmSplash splash;
    // A twip is 1/1440 inch, so at 96 DPI this comes to 497 by 320 pixels.
    EXPECT_EQ(splash.size(), QSize(twipsToPixels(splash, 7455), twipsToPixels(splash, 4800)));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    // Window types share bits, so the masked value is compared whole; a plain bit test would also
    // pass for an ordinary window.
    EXPECT_EQ(splash.windowFlags() & Qt::WindowType_Mask, Qt::SplashScreen); // no task-bar button
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("TAVR Splash"));
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(Qt::black));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE((splash.geometry().center() - screen.center()).manhattanLength(), 1);
}

TEST(FrmSplash, ReportsItsFirstPaintOnceAndEachClick) {
    FrmSplash splash;
    QSignalSpy painted(&splash, &FrmSplash::firstPainted);
    QSignalSpy clicked(&splash, &FrmSplash::clicked);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.count() == 1; }));
    // repaint() paints before it returns, so a second signal would already be counted.
    splash.repaint();
    EXPECT_EQ(painted.count(), 1);
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// The picture covers the black: somewhere in its middle band it is bright.
int brightPoints(QWidget& splash) {
    const QImage shown = splash.grab().toImage();
    int bright = 0;
    // Every fourth pixel of one row is sampled; plain black has grey 0 and counts none.
    for (int x = 0; x < shown.width(); x += 4)
        if (qGray(shown.pixel(x, shown.height() / 2)) > 120)
            ++bright;
    return bright;
}

TEST(FrmSplash, ShowsTheProgramsPicture) {
    FrmSplash splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_GT(brightPoints(splash), 3);
}

// Its picture is let go when it hides, and drawn again should it show again.
TEST(FrmSplash, ShownAgainAfterAHideItShowsItsPictureAgain) {
    FrmSplash splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    const int before = brightPoints(splash);
    splash.hide();
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_EQ(brightPoints(splash), before);
    // Without this, two blank windows would pass as equal, 0 and 0.
    EXPECT_GT(before, 3);
}

} // namespace
} // namespace tavrin
