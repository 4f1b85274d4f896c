// Opening a file through the window: the open button's dialog and sound, the title, the save
// and reset buttons offered, the exit after a reset or a cancelled open, the window's close.

#include "tests/shell/window_fixture.h"

#include "model/field_map.h"
#include "tables/ui/frm_state.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace tavrin::testing {
namespace {

using OpenTest = WindowTest;

TEST_F(OpenTest, TheOpenButtonAsksForAFileClicksAndOffersSaveAndReset) {
    const auto file = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
    startWindow();
    openThroughButton(file);

    // The start-up warning is call 0, so the request that the button makes is call 1. The warning
    // is also the one message counted below, which shows that a good file opens without a message
    // of its own.
    expectOpenFileRequest(ui_.calls()[1]);
    EXPECT_EQ(ui_.messages().size(), 1u) << "only the start-up warning";
    EXPECT_EQ(platform_.soundNames(), std::vector<std::string>{"click.wav"});

    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: hero.cre"));
    EXPECT_EQ(list(QStringLiteral("cboSection"))->currentText(), QStringLiteral("Attributes"));
    EXPECT_TRUE(list(QStringLiteral("cboSection"))->hasFocus());
    // Frames 0 to 8 share the same place in the window, and an opened file must show the first
    // alone. Before any file is open it is frame 8 that shows, as the cancelled dialog's test
    // checks, so this also proves that the frame was switched.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(widget(QStringLiteral("fraSection_%1").arg(i))->isVisible(), i == 0) << i;
    EXPECT_TRUE(box(QStringLiteral("txtName"))->isEnabled());
    // Each command has two pictures, one ending in But and one in Dis. Both are checked, since
    // showing the first without hiding the second would still leave the command looking disabled.
    EXPECT_TRUE(widget(QStringLiteral("imgSaveBut"))->isVisible());
    EXPECT_FALSE(widget(QStringLiteral("imgSaveDis"))->isVisible());
    EXPECT_TRUE(widget(QStringLiteral("imgResetBut"))->isVisible());
    EXPECT_FALSE(widget(QStringLiteral("imgResetDis"))->isVisible());
}

TEST_F(OpenTest, ACharacterFileShowsTheNameOfItsHeader) {
    CreatureBlock block = sampleCreature(FileKind::Character);
    // The explicit length of 8 keeps the three zero bytes after the five letters; built from the
    // literal alone, the string would end at the first zero. The name box must then show just
    // "Imoen", without the padding.
    const auto file =
        putCharacterFile("Hero.CHR", characterFile(block, std::string("Imoen\0\0\0", 8)));
    startWindow();
    openThroughButton(file);
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Imoen"));
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: Hero.CHR"));
}

// A refused open leaves the open file's name in the title and the save and reset offered.
TEST_F(OpenTest, ARefusedOpenLeavesTheTitleAndTheCommands) {
    startWindow();
    openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    // The answer is queued before the open, because the refusal's message comes up while the
    // button's click is still being handled.
    ui_.answerMessage(MessageAnswer::Ok); // "This is not a BG2 Character or Creature File."
    openThroughButton(putCharacterFile("refused.cre", ""));
    EXPECT_EQ(shownMessages().back(),
              "Wrong File Type|This is not a BG2 Character or Creature File.");
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: hero.cre"));
    EXPECT_TRUE(widget(QStringLiteral("imgSaveBut"))->isVisible());
    EXPECT_TRUE(widget(QStringLiteral("imgResetBut"))->isVisible());
}

TEST_F(OpenTest, CancellingTheDialogChangesNothing) {
    startWindow();
    ui_.cancelFile();
    click(widget(QStringLiteral("imgOpenBut")));
    // The one message is still the start-up warning: a cancelled dialog is not an error and
    // reports nothing.
    EXPECT_EQ(ui_.messages().size(), 1u);
    EXPECT_FALSE(box(QStringLiteral("txtName"))->isEnabled());
    EXPECT_TRUE(widget(QStringLiteral("fraSection_8"))->isVisible());
    // Nothing was opened, so nothing is unsaved: the exit asks nothing.
    click(widget(QStringLiteral("imgExitBut")));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(OpenTest, ResetShowsTheRecordAgainAndTheExitThenAsksNothing) {
    startWindow();
    openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    showSection(QStringLiteral("(Base) Saving Throws"));
    // The last argument is the box that gets the focus next, so the edited box is left and its
    // value is taken over before the test goes on.
    typeInto(box(QStringLiteral("txtSavThrows_2")), QStringLiteral("3"),
             box(QStringLiteral("txtSavThrows_3")));
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xan"),
             box(QStringLiteral("txtSavThrows_0")));
    // The check box belongs to a form of its own, so this edit shows that the reset reaches beyond
    // the main window's boxes.
    auto* frmState = control<FrmState>(QStringLiteral("frmState"));
    frmState->chkState[5]->setChecked(true);

    // Opening the file has already played a click. Clearing the list leaves the reset's own click
    // as the one sound to compare.
    platform_.sounds.clear();
    click(widget(QStringLiteral("imgResetBut")));
    EXPECT_EQ(platform_.soundNames(), std::vector<std::string>{"click.wav"});
    // 13 and "Gorion" are the sample creature's values, standing in the file under the typed 3 and
    // "Xan".
    EXPECT_EQ(box(QStringLiteral("txtSavThrows_2"))->text(), QStringLiteral("13"));
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Gorion"));
    EXPECT_FALSE(frmState->chkState[5]->isChecked());
    EXPECT_EQ(label(QStringLiteral("lblPortraitS"))->text(), QStringLiteral("HEROS.bmp"));

    // The form is the file again: nothing to lose.
    ui_.clear();
    // With the start-up warning cleared away, an empty message list after this click means that
    // the exit asked no question.
    click(widget(QStringLiteral("imgExitBut")));
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(frmState->isVisible());
}

// Closing the window from outside, as a window manager does, asks the same question.
TEST_F(OpenTest, ClosingTheWindowAsksBeforeUnsavedWorkIsLost) {
    startWindow();
    openThroughButton(putCharacterFile("hero.cre", creatureFile(sampleCreature())));
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xan"),
             box(QStringLiteral("txtAttributes_0")));

    ui_.answerMessage(MessageAnswer::No);
    // A close that is refused returns false and leaves the window up. The edit stays unsaved, so
    // the second close below has to ask again and needs an answer of its own.
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(ui_.messages().back().title, QStringLiteral("EXIT WITHOUT SAVING?"));

    ui_.answerMessage(MessageAnswer::Yes);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
}

} // namespace
} // namespace tavrin::testing
