// Work the player typed is never thrown away without a question: exit, the window manager's
// close and opening another file ask while the form differs from the file last opened or saved.

#include "tests/shell/window_fixture.h"

#include "tables/ui/frm_state.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

#include <functional>

namespace tavrin::testing {
namespace {

const QString kExitQuestion = QStringLiteral("Are you sure you want to EXIT WITHOUT SAVING?");
const QString kOpenQuestion =
    QStringLiteral("Are you sure you want to OPEN ANOTHER FILE WITHOUT SAVING?");

// Adds one creature file and one way to press exit to the window fixture. Each test calls
// startWindow() first, because openHero() and exitAsks() both click buttons of the running window.
class UnsavedWorkTest : public WindowTest {
protected:
    void openHero() {
        hero_ = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
        openThroughButton(hero_);
        // Drops the calls recorded so far, so the messages a test reads afterwards come from its
        // own steps.
        ui_.clear();
    }
    FrmState& frmState() { return *control<FrmState>(QStringLiteral("frmState")); }
    // The exit button, answered with `answer` when a question comes; true when one came.
    bool exitAsks(MessageAnswer answer) {
        // The answer is queued before the click because the question is asked while the click is
        // handled. An answer that was used up shows that the question came.
        ui_.answerMessage(answer);
        click(widget(QStringLiteral("imgExitBut")));
        const bool asked = ui_.allAnswersUsed();
        // An unused answer would otherwise be taken by the next message box. When the question did
        // come, the recorded calls stay, so that the test can read its text.
        if (!asked)
            ui_.clear();
        return asked;
    }

    std::filesystem::path hero_;
};

// The question as it names the one change that would be lost.
QString losing(const QString& question, const QString& change) {
    // Fits exactly one changed field, so a test using it must leave a single difference from the
    // file.
    return question + QStringLiteral("\r\n\r\n1 change would be lost:\r\n") + change;
}

struct Edit {
    const char* what;
    // Runs after the window for this edit has started, so it looks its widgets up inside the call;
    // those of the previous window are gone by then.
    std::function<void()> make;
    const char* lost; // as the question names it
};

// Each kind of control the record is saved from counts, also the ones that live in dialogs or
// on the portraits panel.
TEST_F(UnsavedWorkTest, EveryKindOfEditMakesTheExitAsk) {
    writeFile(game_ / "Portraits" / "NEWS.bmp", "not a picture");
    // The old values come from the sample creature. The state is shown as a whole bit field:
    // checking box 5 adds 0x20, so 0x9 becomes 0x29.
    const std::vector<Edit> edits = {
        {"a text box",
         [this] {
             typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xan"),
                      box(QStringLiteral("txtAttributes_0")));
         },
         "Name: Gorion to Xan"},
        {"a text box emptied",
         [this] {
             QLineEdit* name = box(QStringLiteral("txtName"));
             click(name); // selects the whole name
             // One key press empties the box only because the click selected everything; otherwise
             // just the last letter would go.
             QTest::keyClick(name, Qt::Key_Backspace);
             click(box(QStringLiteral("txtAttributes_0")));
         },
         "Name: Gorion to (none)"},
        {"a list",
         [this] {
             showSection(QStringLiteral("More Attributes"));
             choose(list(QStringLiteral("cboRace")), QStringLiteral("Dwarf"));
         },
         "Race: Human to Dwarf"},
        {"a state check box", [this] { frmState().chkState[5]->setChecked(true); },
         "State: 0x9 to 0x29"},
        {"the animation",
         [this] {
             showSection(QStringLiteral("More Attributes"));
             typeInto(box(QStringLiteral("txtAnimate")), QStringLiteral("7F0C"),
                      box(QStringLiteral("txtAttributes_12")));
         },
         "Animation: 6000 to 7F0C"},
        {"a portrait choice",
         [this] {
             showSection(QStringLiteral("Custom Portraits"));
             auto* files = control<QListWidget>(QStringLiteral("filPortraitS"));
             // A failed ASSERT here leaves only this lambda; the test goes on and fails again at
             // the checks that follow the edit.
             ASSERT_EQ(files->count(), 1);
             // visualItemRect() is in viewport coordinates, so the click has to go to the viewport
             // and not to the list itself.
             QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                               files->visualItemRect(files->item(0)).center());
             ASSERT_EQ(label(QStringLiteral("lblPortraitS"))->text(), "NEWS.bmp");
         },
         "Small Portrait: HEROS.bmp to NEWS.bmp"},
    };
    // A new window and a freshly written file for each edit keep the count in the question at one.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        startWindow();
        openHero();
        // Filling the form from the file must not count as an edit itself.
        EXPECT_FALSE(window_->document().hasUnsavedWork());
        edit.make();
        EXPECT_TRUE(window_->document().hasUnsavedWork());
        // Fatal, because back() below needs at least one recorded message. No must leave the
        // window open, which is checked last.
        ASSERT_TRUE(exitAsks(MessageAnswer::No));
        // A copy, since messages() returns a temporary vector and a reference into it would
        // dangle.
        const auto question = ui_.messages().back();
        EXPECT_EQ(question.text, losing(kExitQuestion, QString::fromLatin1(edit.lost)));
        EXPECT_EQ(question.title, QStringLiteral("EXIT WITHOUT SAVING?"));
        EXPECT_EQ(question.buttons, MessageButtons::YesNo);
        EXPECT_TRUE(window_->isVisible());
        endWindow();
    }
}

// Unsaved work is a difference in values, not a mark set by typing: gold goes from 1234 to 99 and
// back to 1234, and the form counts as unchanged again.
TEST_F(UnsavedWorkTest, AFileJustOpenedOrEditedBackAsksNothing) {
    startWindow();
    openHero();
    QLineEdit* gold = box(QStringLiteral("txtAttributes_13"));
    typeInto(gold, QStringLiteral("99"), box(QStringLiteral("txtAttributes_12")));
    EXPECT_TRUE(window_->document().hasUnsavedWork());
    typeInto(gold, QStringLiteral("1234"), box(QStringLiteral("txtAttributes_12")));
    EXPECT_FALSE(window_->document().hasUnsavedWork());
    // The Yes stays unused because no question comes, and the window closes all the same.
    EXPECT_FALSE(exitAsks(MessageAnswer::Yes));
    EXPECT_FALSE(window_->isVisible());
}

// After one save the next edit is unsaved work again.
TEST_F(UnsavedWorkTest, AnEditAfterASaveIsUnsavedAgain) {
    startWindow();
    openHero();
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99"),
             box(QStringLiteral("txtAttributes_12")));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    // The save goes back to the opened file, by way of the menu used for creature files.
    saveThroughButton(hero_, false);
    EXPECT_FALSE(window_->document().hasUnsavedWork());

    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("77"),
             box(QStringLiteral("txtAttributes_12")));
    EXPECT_TRUE(window_->document().hasUnsavedWork());
    ui_.answerMessage(MessageAnswer::No);
    // close() returns false when the window refuses the close event, so this route must ask the
    // same question as the exit button.
    EXPECT_FALSE(window_->close()); // as the window manager closes it
    // The old value is the saved 99, not the 1234 first opened: the save moved the point of
    // comparison.
    EXPECT_EQ(ui_.messages().back().text,
              losing(kExitQuestion, QStringLiteral("Gold Pieces: 99 to 77")));
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(UnsavedWorkTest, OpeningAnotherFileAsksFirst) {
    startWindow();
    openHero();
    // Strength tells the two files apart on the form: 12 here, 18 in the hero file.
    const auto other =
        putCharacterFile("other.cre", creatureFile(sampleCreature().u8(offsetOf("Strength"), 12)));
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99"),
             box(QStringLiteral("txtAttributes_12")));

    ui_.answerMessage(MessageAnswer::No);
    openThroughButton(other);
    const auto question = ui_.messages().back();
    EXPECT_EQ(question.text, losing(kOpenQuestion, QStringLiteral("Gold Pieces: 1234 to 99")));
    EXPECT_EQ(question.title, QStringLiteral("OPEN WITHOUT SAVING?"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    // After No both the typed gold and the name of the edited file must be untouched.
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("99"));
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: hero.cre"));

    ui_.answerMessage(MessageAnswer::Yes);
    // Both attempts queue the same path, so one left over from the refused attempt would still
    // name this file.
    openThroughButton(other);
    EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("12"));
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: other.cre"));
    // The file just opened is now what the form is compared with, so the discarded 99 no longer
    // counts.
    EXPECT_FALSE(window_->document().hasUnsavedWork());

    // Without edits the next file opens at once.
    ui_.clear();
    // No message answer is queued, so a question here would also be reported by the scripted Ui
    // itself.
    openThroughButton(hero_);
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("18"));
}

} // namespace
} // namespace tavrin::testing
