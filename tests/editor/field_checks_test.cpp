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
        showForm();
        openFile(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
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

// "Must be between 3 to 25!" and the rest of the message a refused text gets.
std::string rangeMessageShown(const char* firstLine, const char* restored) {
    return std::string(kRangeMessageTitle) + "|" + firstLine +
           "\r\n\r\nThe value has been changed\r\nto a value of " + restored + "!";
}

TEST_F(FieldCheckTest, StrengthOutOfRangeGoesBackToItsValueWithTheMessage) {
    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(attribute(0), QStringLiteral("30"), attribute(9));
    EXPECT_EQ(lastMessage(), rangeMessageShown("Must be between 3 to 25!", "18"));
    EXPECT_EQ(attribute(0)->text(), QStringLiteral("18"));
    EXPECT_TRUE(attribute(1)->isVisible()); // still 18, so the exceptional strength stays
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("76"));

    typeInto(attribute(0), QStringLiteral("17"), attribute(9));
    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(attribute(0), QStringLiteral("2"), attribute(9));
    EXPECT_EQ(lastMessage(), rangeMessageShown("Must be between 3 to 25!", "17"));
    EXPECT_EQ(attribute(0)->text(), QStringLiteral("17"));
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
    EXPECT_EQ(messageCount(), 0u);
}

struct BoxCase {
    const char* section;
    const char* box;
    const char* typed;
    const char* kept;
    const char* next;    // the box clicked to leave it
    const char* message; // the first line of the range's message, or null for none
};

// One after the other, as a player types them: a refused text goes back to the box's last
// accepted value, shown or typed, never to a fixed one.
TEST_F(FieldCheckTest, EveryBoxKeepsATypedNumberInItsRangeAndRefusesTheRestAloud) {
    const char* attributes = "Attributes";
    const char* more = "More Attributes";
    const char* bonus = "Must be between 0 to 100! (Both 00 and 100 will give you 18/00.)";
    const char* armor = "Must be between -20 to 10!";
    const char* gold = "Must be between 0 to 5000000!";
    const char* level = "Must be between 1 to 100!";
    const char* resistance = "Must be between -100 to 100!";
    const char* save = "Must be between 1 to 20!";
    const char* thief = "Must be between 0 to 120!";
    const BoxCase cases[] = {
        {attributes, "txtAttributes_1", "00", "100", "txtAttributes_9", nullptr},
        {attributes, "txtAttributes_1", "0", "0", "txtAttributes_9", nullptr},
        {attributes, "txtAttributes_1", "abc", "0", "txtAttributes_9", bonus},
        {attributes, "txtAttributes_9", "-21", "-2", "txtAttributes_10", armor},
        {attributes, "txtAttributes_9", "11", "-2", "txtAttributes_10", armor},
        {attributes, "txtAttributes_9", "-20", "-20", "txtAttributes_10", nullptr},
        {attributes, "txtAttributes_9", "abc", "-20", "txtAttributes_10", armor},
        {attributes, "txtAttributes_7", "25001", "45", "txtAttributes_10",
         "Must be between 0 to 25000!"},
        {attributes, "txtAttributes_7", " ", "45", "txtAttributes_10",
         "Must be between 0 to 25000!"},
        {attributes, "txtAttributes_13", "5000001", "1234", "txtAttributes_10", gold},
        {attributes, "txtAttributes_13", "12abc", "1234", "txtAttributes_10", gold},
        {attributes, "txtAttributes_13", "5OOO", "1234", "txtAttributes_10", gold},
        {attributes, "txtAttributes_13", "999", "999", "txtAttributes_10", nullptr},
        {attributes, "txtAttributes_10", "-8", "-8", "txtAttributes_9", nullptr},
        {more, "txtAttributes_12", "100000001", "89000", "txtExpWorth",
         "Must be between 0 to 100000000!"},
        {more, "txtAttributes_14", "0", "27", "txtExpWorth", level},
        {more, "txtAttributes_15", "0", "0", "txtExpWorth", nullptr},
        {more, "txtAttributes_16", "101", "22", "txtExpWorth", "Must be between 0 to 100!"},
        {"(Base) Resistances", "txtAttributes_17", "150", "60", "txtAttributes_18", resistance},
        {"(Base) Resistances", "txtAttributes_17", "-50", "-50", "txtAttributes_18", nullptr},
        {"(Base) Saving Throws", "txtSavThrows_0", "0", "8", "txtSavThrows_1", save},
        {"(Base) Saving Throws", "txtSavThrows_4", "21", "20", "txtSavThrows_1", save},
        {"(Base) Saving Throws", "txtSavThrows_2", "abc", "13", "txtSavThrows_1", save},
        {"(Base) Thieving", "txtThief_0", "121", "21", "txtThief_3", thief},
        {"(Base) Thieving", "txtThief_1", "-1", "33", "txtThief_3", thief},
        {"(Base) Thieving", "txtThief_2", "x", "42", "txtThief_3", thief},
        {"(Base) Thieving", "txtThief_4", "75", "75", "txtThief_3", nullptr},
        {"(Base) Thieving", "txtThief_6", "121", "0", "txtThief_3", thief},
        {more, "txtExpWorth", "abc", "abc", "txtAttributes_12", nullptr},
        {more, "txtAnimate", "xyz", "xyz", "txtAttributes_12", nullptr},
    };
    bool noted = false;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
        showSection(QString::fromLatin1(c.section));
        QLineEdit* target = box(QString::fromLatin1(c.box));
        // Only the first click into a level box of the run shows the note.
        const bool levelBox = target->toolTip().endsWith(QStringLiteral("(untested)")) && !noted;
        if (levelBox) {
            ui_.answerMessage(MessageAnswer::Ok);
            noted = true;
        }
        if (c.message != nullptr)
            ui_.answerMessage(MessageAnswer::Ok);
        const std::size_t before = messageCount();
        typeInto(target, QString::fromLatin1(c.typed), box(QString::fromLatin1(c.next)));
        EXPECT_EQ(target->text(), QString::fromLatin1(c.kept));
        const std::size_t expected = (levelBox ? 1u : 0u) + (c.message != nullptr ? 1u : 0u);
        ASSERT_EQ(messageCount(), before + expected);
        if (c.message != nullptr) {
            EXPECT_EQ(lastMessage(), rangeMessageShown(c.message, c.kept));
        }
    }
}

TEST_F(FieldCheckTest, AValueReadFromTheFileIsNeverRefused) {
    // Outside the ranges the window allows: a THAC0 below -20, a Set Traps skill of 200.
    CreatureBlock block = sampleCreature();
    block.u8(offsetOf("Thac0"), static_cast<std::uint8_t>(-30)).u8(offsetOf("SetTraps"), 200);
    openDiscardingEdits(putCharacterFile("odd.cre", creatureFile(block)));
    const std::size_t before = messageCount();
    typeInto(attribute(10), QStringLiteral("-30"), attribute(9));
    showSection(QStringLiteral("(Base) Thieving"));
    click(box(QStringLiteral("txtThief_6")));
    click(box(QStringLiteral("txtThief_0")));
    EXPECT_EQ(attribute(10)->text(), QStringLiteral("-30"));
    EXPECT_EQ(box(QStringLiteral("txtThief_6"))->text(), QStringLiteral("200"));
    EXPECT_EQ(messageCount(), before);
}

TEST_F(FieldCheckTest, AnAbilityOutOfRangeExplainsItself) {
    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(attribute(6), QStringLiteral("26"), attribute(9));
    EXPECT_EQ(attribute(6)->text(), QStringLiteral("10"));
    EXPECT_EQ(lastMessage(), rangeMessageShown("Must be between 3 to 25!", "10"));

    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(attribute(1), QStringLiteral("101"), attribute(9));
    EXPECT_EQ(attribute(1)->text(), QStringLiteral("76"));
    EXPECT_EQ(lastMessage(),
              rangeMessageShown("Must be between 0 to 100! (Both 00 and 100 will give you 18/00.)",
                                "76"));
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

TEST_F(FieldCheckTest, TheNameIsCutTo32CharactersOnlyInACharacterFile) {
    const QString longName = QStringLiteral("Sir Reginald Fairweather of Baels"); // 33
    typeInto(box(QStringLiteral("txtName")), longName, attribute(4));
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), longName);

    openDiscardingEdits(
        putCharacterFile("Hero.chr", characterFile(sampleCreature(FileKind::Character), "Imoen")));
    ui_.answerMessage(MessageAnswer::Ok);
    typeInto(box(QStringLiteral("txtName")), longName, attribute(4));
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), longName.left(32));
    EXPECT_EQ(lastMessage(), asShown(kNameTooLongMessage));
}

// A check that explains itself in a message box leaves the box the focus went on to with its
// whole text selected, as any other move of the focus does, so that typing replaces it.
TEST_F(EditorTest, AfterACheckMessageTheNextBoxHasItsWholeTextSelected) {
    showForm();
    ui_.showToolkitMessageBoxes(window_);
    openFile(putCharacterFile("hero.cre", creatureFile(sampleCreature())));

    struct Leaving {
        int box;
        const char* typed;
        int clicked; // the box clicked to leave it; -1: left by the Tab key
        int focused; // where the focus lands
    };
    // A strength refused goes back to 17, which hides the exceptional strength.
    typeInto(box(QStringLiteral("txtAttributes_0")), QStringLiteral("17"),
             box(QStringLiteral("txtAttributes_9")));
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
