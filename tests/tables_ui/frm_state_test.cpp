/*
 * Checks the dialog that shows a 32-bit state value as check boxes, and the short summary label
 * that goes with it. Flags go in through showFlags(), are changed by simulated clicks and keys,
 * and come back through capturedFlags(), with bit n belonging to the box named chkState_n. The
 * dialog is a member of the fixture and is shown without blocking, so a test acts on it directly
 * and can open it again to see what was kept. Closing by OK emits closedWithOk, which the tests
 * watch with a signal spy, while clicks_ counts the click sounds.
 */
#include "tables/ui/frm_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace tavrin {
namespace {

// The index is both the bit number and the number in the box's name, so the order must not change:
// "Frozen Death" at index 6 belongs to 1 << 6, or 64.
const char* const kCaptions[32] = {"Sleeping",
                                   "Berserk",
                                   "Panic",
                                   "Stunned",
                                   "Invisible",
                                   "Helpless",
                                   "Frozen Death",
                                   "Stone Death",
                                   "Exploding Death",
                                   "Flame Death",
                                   "Acid Death",
                                   "Dead",
                                   "Silenced",
                                   "Charmed",
                                   "Poisoned",
                                   "Hasted",
                                   "Slowed",
                                   "Infravision",
                                   "Blind",
                                   "Diseased",
                                   "Feebleminded",
                                   "Non-Detection",
                                   "Impr. Invisibility",
                                   "Bless",
                                   "Chant",
                                   "Draw Upon Holy Might",
                                   "Luck",
                                   "Aid",
                                   "Chant (Bad)",
                                   "Blur",
                                   "Mirror Image",
                                   "Confused"};

// The dialog over its owner, as the main window creates it once.
class FrmStateTest : public ::testing::Test {
protected:
    // dialog_ is built together with the fixture, before this places the owner. The centring test
    // can therefore pass only if the dialog takes its position when it is shown.
    void SetUp() override {
        owner_.setGeometry(100, 100, 600, 700);
        owner_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
    }

    // show() returns at once, unlike a modal run, so the test body goes on with the dialog open.
    // Waiting for the exposure matters because the clicks and focus changes that follow need a
    // window on screen.
    void openDialog() {
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    }

    void clickLabel(const char* name) {
        auto* label = dialog_.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }

    // The numbers come out in ascending order, so a test can compare them with a plain list such
    // as {0, 31}.
    std::vector<int> tickedBoxes() const {
        std::vector<int> ticked;
        for (int n = 0; n < 32; ++n)
            if (box(n)->isChecked())
                ticked.push_back(n);
        return ticked;
    }

    // Gives null when no box has that name; the caption test checks all 32 for it.
    QCheckBox* box(int n) const {
        return dialog_.findChild<QCheckBox*>(QStringLiteral("chkState_%1").arg(n));
    }

    QWidget owner_;
    int clicks_ = 0;
    // Has to stay the last member: its callback counts in clicks_, and it must be destroyed before
    // owner_, which would otherwise delete it as a child if the dialog takes it for its Qt parent.
    FrmState dialog_{&owner_, [this] { ++clicks_; }};
};

TEST_F(FrmStateTest, IsAFixedToolWindowWithItsCaption) {
    openDialog();
    EXPECT_EQ(dialog_.windowTitle(), "Character/Creature State");
    EXPECT_EQ(dialog_.windowType(), Qt::Tool);
    EXPECT_FALSE(dialog_.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog_.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(dialog_.minimumSize(), dialog_.maximumSize());
    EXPECT_LE((dialog_.geometry().center() - owner_.geometry().center()).manhattanLength(), 2);
}

TEST_F(FrmStateTest, HoldsTheThirtyTwoCaptionsInFourColumnsOfEightInsideStates) {
    openDialog();
    auto* states = dialog_.findChild<QGroupBox*>();
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->title(), "States");
    for (int n = 0; n < 32; ++n) {
        QCheckBox* checkBox = box(n);
        ASSERT_NE(checkBox, nullptr) << n;
        // The public array and the object names have to lead to the same widgets, since a box can
        // be reached by either.
        EXPECT_EQ(checkBox, dialog_.chkState[static_cast<std::size_t>(n)]);
        EXPECT_EQ(checkBox->text(), kCaptions[n]) << n;
        EXPECT_EQ(checkBox->parentWidget(), states);
        // Gives the first box of the column by rounding down to a multiple of 8. For box 13 that
        // is 13 - 5 = 8, so its x must equal that of box 8, its y must lie below box 12, and its x
        // to the right of box 5.
        const QCheckBox* top = box(n - n % 8);
        EXPECT_EQ(checkBox->x(), top->x()) << n; // same column as its column's first box
        if (n % 8 != 0) {
            EXPECT_GT(checkBox->y(), box(n - 1)->y()) << n;
        }
        if (n >= 8) {
            EXPECT_GT(checkBox->x(), box(n - 8)->x()) << n;
        }
    }
}

TEST_F(FrmStateTest, ShowsTheNoteAndTheThreeLabelButtonsInTheirColours) {
    openDialog();
    const QString note = QStringLiteral(
        "Many of these settings appear to not work.  It is unknown at this time if they are not "
        "implemented or only work on CRE's and not CHR's or if they work in conjunction with "
        "other settings.  Toggling these settings will not affect the small icon shown on the "
        "CHR portrait as they are separate and actually applied separately by spells and such.  "
        "I have not found how to place or remove these icons.");
    bool noteShown = false;
    // The note is searched for by its text, so the double spaces after its sentences count.
    // isVisible() is true only while the dialog is showing, hence the opening first.
    for (const QLabel* label : dialog_.findChildren<QLabel*>())
        noteShown = noteShown || (label->text() == note && label->isVisible());
    EXPECT_TRUE(noteShown);

    struct Button {
        const char* name;
        const char* text;
        QColor color;
    };
    for (const Button& b :
         {Button{"Label3", "Select All", Qt::red}, Button{"Label2", "Clear All", Qt::green},
          Button{"Label1", "OK", Qt::white}}) {
        auto* label = dialog_.findChild<QLabel*>(QString::fromLatin1(b.name));
        ASSERT_NE(label, nullptr) << b.name;
        EXPECT_EQ(label->text(), b.text);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), b.color) << b.name;
    }
    // Select All and Clear All stand above the frame, OK below the note.
    auto* states = dialog_.findChild<QGroupBox*>();
    // y() is relative to a widget's parent, so these comparisons hold their meaning as long as the
    // labels and the frame share one.
    EXPECT_LT(dialog_.findChild<QLabel*>("Label3")->y(), states->y());
    EXPECT_LT(dialog_.findChild<QLabel*>("Label2")->y(), states->y());
    EXPECT_GT(dialog_.findChild<QLabel*>("Label1")->y(), states->y() + states->height());
}

struct FlagsCase {
    std::int32_t StateFlags;
    std::vector<int> ticked;
};

// Prints the flags in decimal for a failing case, so INT32_MIN appears as -2147483648.
void PrintTo(const FlagsCase& c, std::ostream* out) {
    *out << "StateFlags " << c.StateFlags;
}

class ShowFlags : public FrmStateTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(ShowFlags, TicksTheBoxOfEverySetBitAndReadsThemBack) {
    // Ticks all the boxes first. On a fresh dialog, a showFlags() that set ticks but never removed
    // old ones would otherwise pass.
    dialog_.showFlags(-1);
    dialog_.showFlags(GetParam().StateFlags);
    EXPECT_EQ(tickedBoxes(), GetParam().ticked);
    EXPECT_EQ(dialog_.capturedFlags(), GetParam().StateFlags);
}

// 9 is 1 + 8, hence boxes 0 and 3. Bit 31 is the sign bit, so INT32_MIN ticks box 31 alone and
// INT32_MIN + 1 adds box 0; the values have to come back with their sign intact.
INSTANTIATE_TEST_SUITE_P(Flags, ShowFlags,
                         ::testing::Values(FlagsCase{0, {}}, FlagsCase{9, {0, 3}},
                                           FlagsCase{INT32_MIN, {31}},
                                           FlagsCase{INT32_MIN + 1, {0, 31}},
                                           FlagsCase{0x40000000, {30}}));

TEST_F(FrmStateTest, SelectAllThenOkTicksEveryBoxWithOneClickSound) {
    // The spy records only what is emitted after it is made, so it comes before the clicks.
    // closed.front().front() is the first argument of the first emission.
    QSignalSpy closed(&dialog_, &FrmState::closedWithOk);
    openDialog();
    clickLabel("Label3");
    EXPECT_EQ(clicks_, 0); // Select All is silent
    EXPECT_EQ(tickedBoxes().size(), 32U);
    clickLabel("Label1");
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(dialog_.isVisible());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.front().front().toBool());
    // All 32 bits set read as -1 in a signed 32-bit integer.
    EXPECT_EQ(dialog_.capturedFlags(), -1);
}

TEST_F(FrmStateTest, ClearAllSoundsAndClearsEveryBox) {
    QSignalSpy closed(&dialog_, &FrmState::closedWithOk);
    // 0x1234 ticks boxes 2, 4, 5, 9 and 12, so there is something to clear.
    dialog_.showFlags(0x1234);
    openDialog();
    clickLabel("Label2");
    EXPECT_EQ(clicks_, 1);
    EXPECT_TRUE(tickedBoxes().empty());
    clickLabel("Label1");
    ASSERT_EQ(closed.count(), 1);
    // OK still emits the signal with no box ticked, but with false as its argument; the tests that
    // leave boxes ticked expect true.
    EXPECT_FALSE(closed.front().front().toBool());
    EXPECT_EQ(dialog_.capturedFlags(), 0);
}

TEST_F(FrmStateTest, ChangedBoxesAreThereAtTheNextOpening) {
    openDialog();
    QTest::mouseClick(box(13), Qt::LeftButton, {}, box(13)->rect().center());
    clickLabel("Label1");
    ASSERT_FALSE(dialog_.isVisible());
    // showFlags() is not called between the two openings, so the tick must have stayed in the
    // dialog itself. Box 13 alone gives 1 << 13, which is 0x2000.
    openDialog();
    EXPECT_EQ(tickedBoxes(), std::vector<int>{13});
    EXPECT_EQ(dialog_.capturedFlags(), 0x2000);
}

// Escape and the close box cancel: the ticks go back to those the dialog opened with.
TEST_F(FrmStateTest, TheCloseBoxAndEscapeCancelTheChanges) {
    QSignalSpy closed(&dialog_, &FrmState::closedWithOk);
    // The flags and the greyed box are set before the opening, because the state at that moment is
    // the one a cancel restores.
    dialog_.showFlags(8);
    box(5)->setCheckState(Qt::PartiallyChecked); // a greyed box comes back greyed
    openDialog();
    QTest::mouseClick(box(0), Qt::LeftButton, {}, QPoint(4, box(0)->height() / 2));
    ASSERT_TRUE(box(0)->isChecked());
    dialog_.close();
    EXPECT_FALSE(dialog_.isVisible());
    // Had the tick in box 0 survived, this would read 9. The greyed box 5 adds nothing either, or
    // the value would hold its 32 as well.
    EXPECT_EQ(dialog_.capturedFlags(), 8);
    EXPECT_EQ(box(5)->checkState(), Qt::PartiallyChecked);

    openDialog();
    clickLabel("Label3"); // "Select All"
    QTest::keyClick(&dialog_, Qt::Key_Escape);
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(dialog_.capturedFlags(), 8);
    // Covers both ways of closing above: a cancel emits no signal and makes no sound, and Select
    // All is silent too.
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(clicks_, 0);
}

// Return is "OK", also while a check box has the focus; Tab reaches the three buttons.
TEST_F(FrmStateTest, ReturnIsOkAndTabReachesEveryButton) {
    QSignalSpy closed(&dialog_, &FrmState::closedWithOk);
    dialog_.showFlags(0);
    openDialog();
    box(3)->setFocus();
    QTest::keyClick(box(3), Qt::Key_Space);
    // The key goes to the focused check box and not to the dialog, so the dialog must still act on
    // it. Space has just ticked box 3, which gives the 8 expected below.
    QTest::keyClick(box(3), Qt::Key_Return);
    EXPECT_FALSE(dialog_.isVisible());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).front().toBool());
    EXPECT_EQ(dialog_.capturedFlags(), 8);
    EXPECT_EQ(clicks_, 1);

    openDialog();
    QStringList reached;
    // With 32 boxes and three buttons there are 35 stops, so 40 steps go all the way round
    // wherever the focus starts.
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    for (const char* button : {"Label1", "Label2", "Label3"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(button))) << button;
}

TEST(StateSummary, NormalInGreenOnlyWhenNoFlagIsSet) {
    QLabel lblState;
    // INT32_MIN is negative, so a test for flags greater than zero would wrongly call it normal.
    // Using the same label for both calls also shows that text and colour are replaced each time.
    showStateSummary(lblState, INT32_MIN);
    EXPECT_EQ(lblState.text(), "Not Normal");
    EXPECT_EQ(lblState.palette().color(QPalette::WindowText), QColor(0xFF, 0x70, 0x70));
    showStateSummary(lblState, 0);
    EXPECT_EQ(lblState.text(), "Normal");
    EXPECT_EQ(lblState.palette().color(QPalette::WindowText), QColor(0x00, 0xC0, 0x00));
}

} // namespace
} // namespace tavrin
