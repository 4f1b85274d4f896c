// The checks of the boxes when the focus leaves them, and what focusing and clicking them does.

#include "tests/editor/editor_fixture.h"

#include "editor/field_rules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace tavrin::testing {
namespace {

class FieldCheckTest : public EditorTest {
protected:
    void SetUp() override {
        startWindow();
        openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    }

    std::string lastMessage() const { return shownMessages().back(); }
    std::size_t messageCount() const { return ui_.messages().size(); }

    QLineEdit* attribute(int index) const {
        return box(QStringLiteral("txtAttributes_%1").arg(index));
    }
};

std::string asShown(const MessageText& message) {
    return std::string(message.title) + "|" + std::string(message.text);
}

TEST_F(FieldCheckTest, StrengthOutOfRangeBecomesThreeAndHidesTheExceptionalStrength) {
    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(attribute(0), QStringLiteral("30"), attribute(9));
    EXPECT_EQ(lastMessage(), asShown(kAbilityMessage));
    EXPECT_EQ(attribute(0)->text(), QStringLiteral("3"));
    EXPECT_FALSE(attribute(1)->isVisible());
    EXPECT_FALSE(label(QStringLiteral("lblAttributes_1"))->isVisible());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));
    // The focus goes where the player sent it, so the next digits land there.
    EXPECT_TRUE(attribute(9)->hasFocus());
}

TEST_F(FieldCheckTest, StrengthEighteenShowsAndFocusesTheExceptionalStrength) {
    typeInto(attribute(0), QStringLiteral("17"), attribute(9));
    ASSERT_FALSE(attribute(1)->isVisible());
    typeInto(attribute(0), QStringLiteral("18"), attribute(9));
    EXPECT_TRUE(attribute(1)->isVisible());
    EXPECT_TRUE(attribute(1)->hasFocus());
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("0"));
    EXPECT_EQ(messageCount(), 1u);
}

struct BoxCase {
    const char* section;
    const char* box;
    const char* typed;
    const char* kept;
    const char* next; // the box clicked to leave it
};

TEST_F(FieldCheckTest, EveryBoxKeepsItsRangeWithoutAMessage) {
    const char* attributes = "Attributes";
    const char* more = "More Attributes";
    const BoxCase cases[] = {
        {attributes, "txtAttributes_1", "00", "100", "txtAttributes_9"},
        {attributes, "txtAttributes_1", "0", "0", "txtAttributes_9"},
        {attributes, "txtAttributes_1", "abc", "0", "txtAttributes_9"},
        {attributes, "txtAttributes_9", "-21", "-20", "txtAttributes_10"},
        {attributes, "txtAttributes_9", "11", "10", "txtAttributes_10"},
        {attributes, "txtAttributes_9", "-20", "-20", "txtAttributes_10"},
        {attributes, "txtAttributes_9", "abc", "3", "txtAttributes_10"},
        {attributes, "txtAttributes_7", "25001", "25000", "txtAttributes_10"},
        {attributes, "txtAttributes_13", "5000001", "5000000", "txtAttributes_10"},
        {more, "txtAttributes_12", "100000001", "100000000", "txtExpWorth"},
        {more, "txtAttributes_14", "0", "1", "txtExpWorth"},
        {more, "txtAttributes_15", "0", "0", "txtExpWorth"},
        {more, "txtAttributes_16", "101", "100", "txtExpWorth"},
        {"(Base) Resistances", "txtAttributes_17", "150", "100", "txtAttributes_18"},
        {"(Base) Saving Throws", "txtSavThrows_0", "0", "1", "txtSavThrows_1"},
        {"(Base) Saving Throws", "txtSavThrows_4", "21", "20", "txtSavThrows_1"},
        {"(Base) Saving Throws", "txtSavThrows_2", "abc", "1", "txtSavThrows_1"},
        {"(Base) Thieving", "txtThief_0", "121", "120", "txtThief_3"},
        {"(Base) Thieving", "txtThief_1", "-1", "0", "txtThief_3"},
        {"(Base) Thieving", "txtThief_2", "x", "0", "txtThief_3"},
        {more, "txtExpWorth", "abc", "abc", "txtAttributes_12"},
        {more, "txtAnimate", "xyz", "xyz", "txtAttributes_12"},
    };
    std::size_t notes = 0;
    const std::size_t shown = messageCount();
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
        showSection(QString::fromLatin1(c.section));
        QLineEdit* target = box(QString::fromLatin1(c.box));
        const bool level = target->toolTip().endsWith(QStringLiteral("(untested)"));
        if (level && notes == 0) {
            ui_.answerMessage(MessageAnswer::Ok); // the first click into a level box: the note
            ++notes;
        }
        typeInto(target, QString::fromLatin1(c.typed), box(QString::fromLatin1(c.next)));
        EXPECT_EQ(target->text(), QString::fromLatin1(c.kept));
    }
    EXPECT_EQ(messageCount(), shown + notes);
}

TEST_F(FieldCheckTest, AnAbilityOutOfRangeExplainsItself) {
    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(attribute(6), QStringLiteral("26"), attribute(9));
    EXPECT_EQ(attribute(6)->text(), QStringLiteral("3"));
    EXPECT_EQ(lastMessage(), asShown(kAbilityMessage));

    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(attribute(1), QStringLiteral("101"), attribute(9));
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("01"));
    EXPECT_EQ(lastMessage(), asShown(kExceptionalStrengthMessage));
}

// The note comes with the first click into a level box of the run, and then no more: a click
// and a digit typed at once put the digit into the box.
TEST_F(FieldCheckTest, TheFirstClickIntoALevelBoxShowsTheNoteThenTheDigitGoesIn) {
    showSection(QStringLiteral("More Attributes"));
    const std::size_t start = messageCount();
    // The right button's release is no click: no note.
    for (int index : {14, 15, 16})
        QTest::mouseRelease(attribute(index), Qt::RightButton);
    EXPECT_EQ(messageCount(), start);
    QTest::mouseClick(attribute(12), Qt::LeftButton);
    EXPECT_EQ(messageCount(), start); // no note for another box

    ui_.answerMessage(MessageAnswer::Ok);
    QTest::mouseClick(attribute(15), Qt::LeftButton);
    ASSERT_EQ(messageCount(), start + 1);
    EXPECT_EQ(lastMessage(), asShown(kLevelsNote));
    for (int index : {14, 15, 16}) {
        QTest::mouseClick(attribute(index), Qt::LeftButton);
        QTest::keyClick(attribute(index), Qt::Key_7);
        EXPECT_EQ(attribute(index)->text(), QStringLiteral("7")) << index;
    }
    EXPECT_EQ(messageCount(), start + 1);
}

TEST_F(FieldCheckTest, FocusingABoxSelectsItsWholeText) {
    QLineEdit* gold = attribute(13);
    QTest::mouseClick(gold, Qt::LeftButton, {}, QPoint(3, gold->height() / 2));
    EXPECT_EQ(gold->selectedText(), QStringLiteral("1234"));
    QTest::keyClick(gold, Qt::Key_Tab);
    QTest::keyClick(window_, Qt::Key_Backtab);
    EXPECT_TRUE(gold->hasFocus());
    EXPECT_EQ(gold->selectedText(), QStringLiteral("1234"));

    // A click into a box of an inactive window: the focus arrives with the window's activation.
    gold->deselect();
    QFocusEvent activation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(gold, &activation);
    EXPECT_EQ(gold->selectedText(), QStringLiteral("1234"));
}

TEST_F(FieldCheckTest, TheNameIsCutToTwentyCharactersOnlyInACharacterFile) {
    const QString longName = QStringLiteral("Gorion of Candlekeeps"); // 21 characters
    typeInto(box(QStringLiteral("txtName")), longName, attribute(4));
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), longName);

    openDiscardingEdits(
        putCharacterFile("Hero.chr", characterFile(sampleCreature(FileKind::Character), "Imoen")));
    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(box(QStringLiteral("txtName")), longName, attribute(4));
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), longName.left(20));
    EXPECT_EQ(lastMessage(), asShown(kNameTooLongMessage));
}

TEST_F(FieldCheckTest, APopUpOrAnotherWindowTakingTheFocusChecksNothing) {
    QLineEdit* dexterity = attribute(4);
    typeInto(dexterity, QStringLiteral("99"), nullptr);
    // The save button's menu takes the focus for a pop-up.
    releaseOnSaveButton(Qt::LeftButton);
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuDropDown"));
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(dexterity->text(), QStringLiteral("99"));

    // Another window becomes active.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(dexterity->text(), QStringLiteral("99"));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    EXPECT_TRUE(dexterity->hasFocus());
    EXPECT_EQ(messageCount(), 1u);

    // Leaving it for another box runs the check at last.
    ui_.answerMessage(MessageAnswer::Ok);
    click(attribute(9));
    EXPECT_EQ(dexterity->text(), QStringLiteral("3"));
    EXPECT_EQ(lastMessage(), asShown(kAbilityMessage));
}

// A check that explains itself in a message box leaves the box the focus went on to with its
// whole text selected, as any other move of the focus does, so that typing replaces it.
TEST_F(EditorTest, AfterACheckMessageTheNextBoxHasItsWholeTextSelected) {
    startWindow();
    ui_.showToolkitMessageBoxes(window_);
    openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));

    struct Leaving {
        int box;
        const char* typed;
        int clicked; // the box clicked to leave it; -1: left by the Tab key
        int focused; // where the focus lands
    };
    // Every box leaves the focus where the Tab key (in reading order: the box to the right) or
    // the click took it.
    for (const Leaving& c : {Leaving{0, "30", -1, 9}, Leaving{2, "40", -1, 7},
                             Leaving{0, "30", 9, 9}, Leaving{2, "40", 5, 5}}) {
        SCOPED_TRACE(c.box * 100 + c.clicked);
        QLineEdit* left = box(QStringLiteral("txtAttributes_%1").arg(c.box));
        QLineEdit* next = box(QStringLiteral("txtAttributes_%1").arg(c.focused));
        click(left);
        QTest::keyClick(left, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(left, QString::fromLatin1(c.typed));
        const std::size_t before = ui_.messages().size();
        if (c.clicked < 0)
            QTest::keyClick(left, Qt::Key_Tab);
        else
            click(box(QStringLiteral("txtAttributes_%1").arg(c.clicked)));
        // Once the box has gone, the window becomes active again, as a window manager makes it.
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        EXPECT_EQ(ui_.messages().size(), before + 1);
        ASSERT_TRUE(next->hasFocus());
        EXPECT_EQ(next->selectedText(), next->text());
    }
}

} // namespace
} // namespace tavrin::testing
