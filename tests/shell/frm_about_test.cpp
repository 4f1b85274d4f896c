/*
 * Checks the About box in two layers. The scroll arithmetic is tested on plain CreditsScroll
 * values without a window: each tick moves the text's top and returns the interval until the next
 * one. The box itself is shown over an owner window by the fixture, which waits until it is
 * active, and the tests then drive it with direct tick() calls and simulated mouse events. Opened
 * addresses and played sounds end up in a fake platform, whose lists the tests compare with what
 * they expect.
 */
#include "shell/frm_about.h"

#include "platform/qt_text.h"
#include "platform/sound.h"
#include "shell/help_and_links.h"
#include "tests/support/fake_platform.h"
#include "widgets/label_button.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace tavrin {
namespace {

using testing::FakePlatform;

TEST(CreditsScroll, RisesBy25TwipsEvery25Milliseconds) {
    CreditsScroll scroll = CreditsScroll::atLoad(2775, 18000);
    EXPECT_EQ(scroll.textTop, 2775);
    EXPECT_EQ(scroll.Min, -18000);
    EXPECT_EQ(scroll.tick(0), 25);
    EXPECT_EQ(scroll.textTop, 2750);
    EXPECT_EQ(scroll.tick(0), 25);
    EXPECT_EQ(scroll.textTop, 2725);
}

// Each tick takes 25 off the top, so tick 104 brings it to 2775 - 104 * 25 = 175, where the rest
// interval is returned. Tick 831 reaches -18000 and tick 832 puts the top back at 2775. That is
// the only kind of step where the top grows, which is how the loop spots a wrap. The second pass
// shows that the rest comes back.
TEST(CreditsScroll, RestsFourSecondsOncePassWithItsTop175TwipsDown) {
    CreditsScroll scroll = CreditsScroll::atLoad(2775, 18000);
    std::vector<int> restsAt; // the text's top while a rest lasts
    std::vector<int> wrapsAfter;
    for (int tick = 1; tick <= 2 * 832; ++tick) {
        const int before = scroll.textTop;
        const int interval = scroll.tick(0);
        if (interval == CreditsScroll::kRestInterval)
            restsAt.push_back(scroll.textTop);
        else
            EXPECT_EQ(interval, 25);
        if (scroll.textTop > before)
            wrapsAfter.push_back(tick);
    }
    // From 2775 to 200 takes 103 ticks; a pass ends once the top falls below -17975.
    ASSERT_EQ(wrapsAfter.size(), 2U);
    EXPECT_EQ(wrapsAfter[0], 832);
    EXPECT_EQ(wrapsAfter[1], 2 * 832);
    EXPECT_EQ(restsAt, (std::vector<int>{175, 175}));
}

TEST(CreditsScroll, StartsAgainFromBelowOnceTheTextHasPassedOut) {
    CreditsScroll scroll = CreditsScroll::atLoad(2775, 18000);
    // Puts the scroll where 830 ticks would bring it: 2775 - 830 * 25 = -17975. The limit is
    // exclusive, so one more step is taken before the restart.
    scroll.Value = scroll.textTop = -17975; // not yet below Min + 25
    scroll.tick(0);
    EXPECT_EQ(scroll.textTop, -18000);
    scroll.tick(0);
    EXPECT_EQ(scroll.textTop, 2775);
}

class FrmAboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the box can ask for it. Its content need not be playable, as the tests only read the
        // name the fake platform recorded.
        std::ofstream(toPath(folder_.path()) / "click.wav") << "RIFF";
        owner_.setGeometry(100, 100, 600, 500);
        owner_.show();
        const std::filesystem::path folder = toPath(folder_.path());
        about_ = std::make_unique<FrmAbout>(
            platform_, [this, folder] { PlayWave(platform_, folder, "click.wav"); }, &owner_);
        about_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about_.get()));
        about_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(about_.get()));
    }

    // ASSERT_NE needs a function returning void, so a wrong name is recorded with EXPECT_NE and
    // null is returned to the caller.
    template <class T> T* control(const char* name) const {
        T* found = about_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    int px(int twips) const { return twipsToPixels(*about_, twips); }
    // The pointer moved over a control, through the box's window as the desktop reports it.
    void moveOver(const char* name, QPoint within = QPoint(5, 5)) const {
        QWidget* target = control<QWidget>(name);
        QTest::mouseMove(about_->windowHandle(), target->mapTo(about_.get(), within));
    }

    QTemporaryDir folder_;
    FakePlatform platform_;
    QWidget owner_;
    // Declared last and so destroyed first, while the owner, the platform and the folder it was
    // given still exist.
    std::unique_ptr<FrmAbout> about_;
};

TEST_F(FrmAboutTest, HasItsCaptionSizeAndPlaces) {
    EXPECT_EQ(about_->windowTitle(), QStringLiteral("About: Tavrin - Baldur's Gate II"));
    EXPECT_EQ(about_->size(), QSize(px(4215), px(4695)));
    EXPECT_TRUE(about_->windowFlags() & Qt::Tool); // no task-bar button
    EXPECT_EQ(control<QWidget>("Picture1")->geometry(), QRect(0, 0, px(4215), px(2775)));
    // Starts at 2760, 15 twips above the lower edge of Picture1 at 2775, and ends at 2760 + 1935 =
    // 4695, the full height of the box.
    EXPECT_EQ(control<QWidget>("Picture2")->geometry(), QRect(0, px(2760), px(4215), px(1935)));
    EXPECT_EQ(control<QWidget>("Shape1")->geometry(), QRect(px(1200), px(1440), px(1815), px(375)));
    EXPECT_EQ(control<QWidget>("Label2_0")->pos(), QPoint(px(705), px(120)));
    EXPECT_EQ(control<QWidget>("Label2_1")->pos(), QPoint(px(735), px(480)));
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<QLabel>("lblAbout_4")->text(), makersNotice());
    EXPECT_TRUE(makersNotice().startsWith(QLatin1Char('\n')));
    EXPECT_EQ(makersNotice().count(QLatin1Char('\n')), 2);
    // The box lies centred on its owner.
    EXPECT_LE(
        (about_->frameGeometry().center() - owner_.frameGeometry().center()).manhattanLength(),
        8); // within the width of the desktop's frame
}

TEST_F(FrmAboutTest, TheCreditsStartBelowTheViewingAreaAndTheTimerRunsOnceActive) {
    auto* timer = control<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 25);
    auto* text = control<QTextEdit>("Text1");
    EXPECT_EQ(text->y(), px(2775));
    EXPECT_TRUE(
        text->toPlainText().startsWith(QStringLiteral("Tavrin\nBaldur's Gate II\nv.1.0.0\n")));

    about_->tick();
    EXPECT_EQ(about_->scroll().textTop, 2750);
    EXPECT_EQ(text->y(), px(2750));
    EXPECT_TRUE(text->isVisible());
    // The first tick left the top at 2750, so 103 more bring it to 2750 - 2575 = 175. The rest
    // lasts for one interval only: the next tick sets 25 again.
    for (int i = 0; i < 103; ++i)
        about_->tick();
    EXPECT_EQ(timer->interval(), 4000); // the rest, with the top at 175
    EXPECT_EQ(about_->scroll().textTop, 175);
    about_->tick();
    EXPECT_EQ(timer->interval(), 25);
}

TEST_F(FrmAboutTest, AClickIntoTheCreditsPassesTheFocusOn) {
    auto* text = control<QTextEdit>("Text1");
    about_->tick();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("Command1"));
    text->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("Command1"));
    // Holds if the button is hidden or lies wholly outside the box, so the focus may rest on it
    // without the user seeing it.
    EXPECT_FALSE(control<QWidget>("Command1")->isVisibleTo(about_.get()) &&
                 about_->rect().intersects(control<QWidget>("Command1")->geometry()));
}

TEST_F(FrmAboutTest, TheLinksOpenTheirAddressesAndTheBoxStaysOpen) {
    auto* first = control<QLabel>("Label2_0");
    auto* second = control<QLabel>("Label2_1");
    EXPECT_EQ(first->text(), QStringLiteral("www.gibberlings3.net"));
    EXPECT_EQ(first->toolTip(), first->text());
    EXPECT_EQ(second->text(), QStringLiteral("www.gibberlings3.net/forums"));
    EXPECT_EQ(second->toolTip(), second->text());
    // Both fit the box.
    EXPECT_LE(first->geometry().right(), about_->width());
    EXPECT_LE(second->geometry().right(), about_->width());
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(platform_.webAddresses,
              (std::vector<std::string>{std::string(kFanSiteAddress),
                                        std::string(kFanSiteSecondAddress)}));
    EXPECT_TRUE(about_->isVisible());
}

TEST_F(FrmAboutTest, TheOkButtonLightsUpAndClosesWithTheClick) {
    auto* ok = control<QLabel>("Label1");
    auto* shape = control<OutlineShape>("Shape1");
    const auto moveOverOk = [&] {
        moveOver("Label1", ok->rect().center());
        EXPECT_EQ(shape->color(), kHoverOutline);
    };
    // Every round lights the outline first, so the idle colour at its end shows a change and not a
    // state left from before.
    for (const char* idleArea : {"Picture2", "lblAbout_4", "Text1"}) {
        SCOPED_TRACE(idleArea);
        moveOverOk();
        if (QByteArray(idleArea) == "Text1") {
            // 60 ticks raise the text by 1500 twips, from 2775 to 1275, and stay short of the rest
            // at 175.
            for (int i = 0; i < 60; ++i) // the credits rise well into view
                about_->tick();
            auto* text = control<QTextEdit>("Text1");
            QTest::mouseMove(about_->windowHandle(),
                             text->viewport()->mapTo(about_.get(), QPoint(30, 20)));
        } else {
            moveOver(idleArea);
        }
        EXPECT_EQ(shape->color(), idleOutlineColor());
    }

    // Hovering has made no sound. The press alone must not close the box either; the release does
    // both.
    EXPECT_TRUE(platform_.sounds.empty());
    QTest::mousePress(ok, Qt::LeftButton, {}, ok->rect().center());
    EXPECT_TRUE(about_->isVisible());
    QTest::mouseRelease(ok, Qt::LeftButton, {}, ok->rect().center());
    EXPECT_EQ(platform_.soundNames(), std::vector<std::string>{"click.wav"});
    EXPECT_FALSE(about_->isVisible());
    EXPECT_EQ(about_->result(), QDialog::Accepted);
}

} // namespace
} // namespace tavrin
