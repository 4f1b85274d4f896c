/*
 * Checks which picture each image button shows as the mouse enters, presses and releases it, and
 * which signals follow. Apart from one test of the picture table, the tests run on a fixture that
 * puts nine buttons and a panel in one window and joins the buttons in an ImageButtonGroup, seven
 * large ones as a set and exit and minimise separately. A test sends mouse events, then compares
 * shown() with a copy of kAllNormal in which only the buttons expected to be lit are changed, so a
 * wrong picture on a neighbour fails it too.
 */
#include "widgets/image_button.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace tavrin {
namespace {

// The nine buttons in a shown window, in the window's order, beside a plain panel.
class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(500, 300);
        // The accessors, the group and kAllNormal all rely on this order: a button moved here has
        // to move in all of them.
        const std::array<int, 9> normals = {8, 1, 6, 2, 10, 13, 15, 4, 25};
        for (std::size_t i = 0; i < normals.size(); ++i) {
            buttons_[i] = new ImageButton(QStringLiteral("b%1").arg(i), normals[i], &window_);
            buttons_[i]->setGeometry(10 + 50 * static_cast<int>(i), 10, 40, 30);
        }
        panel_ = new QWidget(&window_);
        panel_->setGeometry(10, 100, 400, 150);
        // Takes indexes 0 to 6. Exit (7) and minimise (8) stay out, because the group treats them
        // apart from the large ones.
        std::vector<ImageButton*> large(buttons_.begin(), buttons_.begin() + 7);
        // exit() and minimise() read buttons_, so the group can only be made once the loop has
        // filled it.
        group_ = new ImageButtonGroup(large, exit(), minimise(), &window_);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    ImageButton* open() const { return buttons_[0]; }
    ImageButton* help() const { return buttons_[2]; }
    ImageButton* about() const { return buttons_[3]; }
    ImageButton* exit() const { return buttons_[7]; }
    ImageButton* minimise() const { return buttons_[8]; }

    static void moveOver(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    // The pictures all nine show, in order.
    std::array<int, 9> shown() const {
        std::array<int, 9> pictures{};
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            pictures[i] = buttons_[i]->shownPicture();
        return pictures;
    }

    static constexpr std::array<int, 9> kAllNormal = {8, 1, 6, 2, 10, 13, 15, 4, 25};

    // Parent of the buttons, the panel and the group, which is why the raw pointers below are not
    // deleted here.
    QWidget window_;
    std::array<ImageButton*, 9> buttons_{};
    QWidget* panel_ = nullptr;
    ImageButtonGroup* group_ = nullptr;
};

TEST(ImageButtonLooks, EachButtonsThreePicturesComeFromItsNormalOne) {
    const ImageButtonLooks expected[] = {{8, 17, 7},   {1, 18, 11}, {6, 19, 5},
                                         {2, 20, 12},  {10, 21, 9}, {13, 22, 14},
                                         {15, 23, 16}, {4, 24, 3},  {25, 26, 27}};
    for (const ImageButtonLooks& looks : expected)
        EXPECT_EQ(imageButtonLooks(looks.normal), looks);
    // Picture 30 belongs to no button, so it stands for all three looks itself.
    EXPECT_EQ(imageButtonLooks(30), (ImageButtonLooks{30, 30, 30}));
}

TEST_F(ImageButtonTest, AllStartNormal) {
    EXPECT_EQ(shown(), kAllNormal);
}

// Entering help has to put about back from 20 to 2 as well as light help with 19, although the
// pointer never touches the background in between.
TEST_F(ImageButtonTest, FromAboutStraightOntoHelpLeavesOnlyHelpLit) {
    moveOver(about());
    EXPECT_EQ(about()->shownPicture(), 20);
    moveOver(help());
    auto expected = kAllNormal;
    expected[2] = 19;
    EXPECT_EQ(shown(), expected);
}

TEST_F(ImageButtonTest, ALargeButtonStaysLitOverAPanelAndGoesOnTheBackground) {
    moveOver(open());
    moveOver(panel_); // a panel changes no picture
    EXPECT_EQ(open()->shownPicture(), 17);
    group_->showAllNormal(); // the background, the drag band or the activation
    EXPECT_EQ(shown(), kAllNormal);
}

// Exit going from 24 back to 4 when minimise lights shows that these two put each other out, while
// open keeps its 17 until another large button is entered.
TEST_F(ImageButtonTest, ExitAndMinimiseLightOneAnotherOutAndLeaveTheLargeOnes) {
    moveOver(open());
    moveOver(exit());
    auto expected = kAllNormal;
    expected[0] = 17;
    expected[7] = 24;
    EXPECT_EQ(shown(), expected);
    moveOver(minimise());
    expected[7] = 4;
    expected[8] = 26;
    EXPECT_EQ(shown(), expected);
    moveOver(about()); // a large button leaves exit and minimise as they are
    expected[0] = 8;
    expected[3] = 20;
    EXPECT_EQ(shown(), expected);
}

TEST_F(ImageButtonTest, TheLabelAndTheStandInsPutOutOnlyTheLargeButtons) {
    moveOver(help());
    moveOver(exit());
    group_->showLargeNormal();
    auto expected = kAllNormal;
    expected[7] = 24;
    EXPECT_EQ(shown(), expected);
}

// After the release the button shows its normal 2, not the mouse-over 20, though the pointer is
// still on it.
TEST_F(ImageButtonTest, APressShowsThePressedLookUntilTheReleaseThenTheClickFollows) {
    QSignalSpy clicked(about(), &ImageButton::clicked);
    QSignalSpy released(about(), &ImageButton::released);
    moveOver(about());
    QTest::mousePress(about(), Qt::LeftButton, {}, about()->rect().center());
    EXPECT_EQ(about()->shownPicture(), 12);
    QTest::mouseMove(about(), about()->rect().center() + QPoint(3, 2));
    EXPECT_EQ(about()->shownPicture(), 12); // the press holds its look while the pointer moves
    QTest::mouseRelease(about(), Qt::LeftButton, {}, about()->rect().center());
    EXPECT_EQ(about()->shownPicture(), 2);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ImageButtonTest, AReleaseOutsideRestoresTheNormalLookWithoutTheClick) {
    QSignalSpy clicked(open(), &ImageButton::clicked);
    QSignalSpy released(open(), &ImageButton::released);
    QTest::mousePress(open(), Qt::LeftButton, {}, open()->rect().center());
    EXPECT_EQ(open()->shownPicture(), 7);
    // The point lies left of and below the 40 by 30 button. Released is still emitted there, but
    // clicked is not.
    QTest::mouseRelease(open(), Qt::LeftButton, {}, QPoint(-20, 60));
    EXPECT_EQ(open()->shownPicture(), 8);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ImageButtonTest, AnyMouseButtonPressesButOnlyTheLeftOneClicks) {
    QSignalSpy clicked(minimise(), &ImageButton::clicked);
    QSignalSpy released(minimise(), &ImageButton::released);
    QTest::mousePress(minimise(), Qt::RightButton, {}, minimise()->rect().center());
    EXPECT_EQ(minimise()->shownPicture(), 27);
    QTest::mouseRelease(minimise(), Qt::RightButton, {}, minimise()->rect().center());
    EXPECT_EQ(minimise()->shownPicture(), 25);
    // An ASSERT, since the next line reads the first recorded signal and needs one to be there.
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
}

} // namespace
} // namespace tavrin
