/*
 * Checks the conversion of filter lists, written as description and masks in turn between bars,
 * into Qt name filters, and the scripted Ui that answers dialogs from a queue. Answers are queued
 * before the calls that use them, and each call is recorded with its arguments for later
 * inspection.
 */
#include "platform/file_filter.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The masks come from the field after the bar and replace those in the description's brackets,
// with Qt's spaces in place of semicolons. Three pairs thus give three filters.
TEST(FileFilter, ConvertsTheProgramsFilterLists) {
    EXPECT_EQ(toQtNameFilters("BG Character or Creature File (*.chr; *.cre)|*.chr; *.cre|"
                              "BG Character File (*.chr)|*.chr|BG Creature File (*.cre)|*.cre"),
              (QStringList{"BG Character or Creature File (*.chr *.cre)",
                           "BG Character File (*.chr)", "BG Creature File (*.cre)"}));
    EXPECT_EQ(toQtNameFilters("BG Character File (*.chr)|*.chr"),
              QStringList{"BG Character File (*.chr)"});
    // A mask need not begin with a star and a dot.
    EXPECT_EQ(toQtNameFilters("BG Creature RVH File (*-c.rvh)|*-c.rvh"),
              QStringList{"BG Creature RVH File (*-c.rvh)"});
}

TEST(FileFilter, SplitsMasksWithOrWithoutSpaces) {
    EXPECT_EQ(masksOf("*.chr;*.cre"), (QStringList{"*.chr", "*.cre"}));
    // Spaces around a mask are dropped, and the closing semicolon adds no empty mask.
    EXPECT_EQ(masksOf(" *.chr ;  *.cre ;"), (QStringList{"*.chr", "*.cre"}));
    // A description without brackets gets them added.
    EXPECT_EQ(toQtNameFilters("Pictures|*.bmp;*.gif"), QStringList{"Pictures (*.bmp *.gif)"});
}

TEST(ScriptedUi, RecordsAMessageBoxAndGivesItsQueuedAnswer) {
    testing::ScriptedUi ui;
    ui.answerMessage(MessageAnswer::Yes);
    // The call goes through the base class, as the program's own calls would.
    Ui& seam = ui;
    EXPECT_EQ(seam.message("Are you sure you want to EXIT WITHOUT SAVING?", "EXIT WITHOUT SAVING?",
                           MessageButtons::YesNo, MessageIcon::Exclamation),
              MessageAnswer::Yes);
    ASSERT_EQ(ui.calls().size(), 1u);
    const auto& call = ui.calls()[0];
    EXPECT_EQ(call.kind, testing::ScriptedUi::Kind::Message);
    EXPECT_EQ(call.text, "Are you sure you want to EXIT WITHOUT SAVING?");
    EXPECT_EQ(call.title, "EXIT WITHOUT SAVING?");
    EXPECT_EQ(call.buttons, MessageButtons::YesNo);
    EXPECT_EQ(call.icon, MessageIcon::Exclamation);
    // The number behind the enumerator is pinned too, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(call.icon), 0x30);
    EXPECT_TRUE(ui.allAnswersUsed());
}

TEST(ScriptedUi, AnswersFileDialogsWithPathAndTitle) {
    testing::ScriptedUi ui;
    ui.answerFile(QStringLiteral("/games/bg2/Characters/Imoen.chr"));
    // File answers are used in the order queued, whichever dialog asks: the path goes to saveFile
    // and the cancel to openFile.
    ui.cancelFile();
    const FileDialogRequest request{
        "BG Character File (*.chr)|*.chr", "Save File", {}, "Imoen", "chr"};
    const auto chosen = ui.saveFile(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, "/games/bg2/Characters/Imoen.chr");
    // The title is the last part of the queued path, not the initial name of the request.
    EXPECT_EQ(chosen->title, "Imoen.chr");
    // A cancelled dialog gives an empty result, yet it is still recorded as the second call.
    EXPECT_FALSE(ui.openFile(request));
    EXPECT_EQ(ui.calls()[0].request.initialName, "Imoen");
    EXPECT_EQ(ui.calls()[1].kind, testing::ScriptedUi::Kind::OpenFile);
}

} // namespace
} // namespace tavrin
