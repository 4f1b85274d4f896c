// The open document's commands, called directly: each says how it ended.

#include "tests/editor/editor_fixture.h"

#include "model/rvh_export.h"

namespace tavrin::testing {
namespace {

using DocumentTest = EditorTest;

// The answers are set before each call, because the command asks for the file and shows its
// messages while it runs. The three outcomes follow each other on one document, so a cancelled or
// failed open must not get in the way of the next.
TEST_F(DocumentTest, OpenSaysWhetherItWasCancelledFailedOrDone) {
    showForm();
    ui_.cancelFile();
    EXPECT_EQ(document().open(), Outcome::Cancelled);
    EXPECT_FALSE(document().hasUnsavedWork());

    // A file of no bytes can be opened but holds no creature, so the command fails after the file
    // is chosen.
    ui_.answerFile(QString::fromStdString(putCharacterFile("empty.cre", "").string()));
    ui_.answerMessage(MessageAnswer::Ok); // "This is not a BG2 Character or Creature File."
    EXPECT_EQ(document().open(), Outcome::Failed);
    EXPECT_EQ(shownMessages().back(),
              "Wrong File Type|This is not a BG2 Character or Creature File.");

    ui_.answerFile(QString::fromStdString(
        putCharacterFile("hero.cre", creatureFile(sampleCreature())).string()));
    EXPECT_EQ(document().open(), Outcome::Done);
    EXPECT_EQ(document().title(), QStringLiteral("hero.cre"));
    EXPECT_EQ(document().kind(), FileKind::Creature);
    EXPECT_FALSE(document().hasUnsavedWork()); // nothing edited yet
}

// A cancelled save and a failed one both leave saveSucceeded false, and the edit stays unsaved
// until a save is done.
TEST_F(DocumentTest, SaveSaysWhetherItWasCancelledFailedOrDone) {
    showForm();
    const auto file = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
    ui_.answerFile(QString::fromStdString(file.string()));
    ASSERT_EQ(document().open(), Outcome::Done);

    ui_.cancelFile();
    EXPECT_EQ(document().save(), Outcome::Cancelled);
    EXPECT_FALSE(document().saveSucceeded());

    box(QStringLiteral("txtExpWorth"))->setText(QStringLiteral("abc"));
    // No file is answered here, only the message: the values are checked before the player is
    // asked where to save.
    ui_.answerMessage(MessageAnswer::Ok); // "Exp. Worth holds "abc", which cannot be saved."
    EXPECT_EQ(document().save(), Outcome::Failed);
    EXPECT_EQ(shownMessages().back(),
              "Value Not Valid|Exp. Worth holds \"abc\", which cannot be saved.");
    EXPECT_FALSE(document().saveSucceeded());
    EXPECT_TRUE(document().hasUnsavedWork());

    // With a valid number the save gets as far as the file, so now both answers are needed, and
    // the edit no longer counts as unsaved.
    box(QStringLiteral("txtExpWorth"))->setText(QStringLiteral("650"));
    ui_.answerFile(QString::fromStdString(file.string()));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!"
    EXPECT_EQ(document().save(), Outcome::Done);
    EXPECT_TRUE(document().saveSucceeded());
    EXPECT_FALSE(document().hasUnsavedWork());
}

TEST_F(DocumentTest, ExportSaysWhetherItWasCancelledFailedOrDone) {
    showForm();
    const auto file = putCharacterFile("hero.cre", creatureFile(sampleCreature()));
    ui_.answerFile(QString::fromStdString(file.string()));
    ASSERT_EQ(document().open(), Outcome::Done);

    ui_.cancelFile();
    EXPECT_EQ(document().exportRvh(), Outcome::Cancelled);

    // The folder does not exist, so the export fails when it writes, after the name was accepted.
    ui_.answerFile(QString::fromStdString((game_ / "no such folder" / "hero-c.rvh").string()));
    ui_.answerMessage(MessageAnswer::Ok); // the export's error
    EXPECT_EQ(document().exportRvh(), Outcome::Failed);
    // The reason is taken from the standard library and not spelled out, so it matches the
    // system's own wording. The line break before the path is a carriage return and a line feed.
    EXPECT_EQ(shownMessages().back(),
              "FILE ERROR|" + std::string(kRvhErrorText) + "\r\n" +
                  (game_ / "no such folder" / "hero-c.rvh").string() + ": " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());

    ui_.answerFile(QString::fromStdString((game_ / "hero-c.rvh").string()));
    ui_.answerMessage(MessageAnswer::Ok); // "RVH Export completed successfully!"
    EXPECT_EQ(document().exportRvh(), Outcome::Done);
    EXPECT_EQ(shownMessages().back(), "RVH Export|RVH Export completed successfully!");
}

TEST_F(DocumentTest, ResetThrowsTheEditsAway) {
    showForm();
    ui_.answerFile(QString::fromStdString(
        putCharacterFile("hero.cre", creatureFile(sampleCreature())).string()));
    ASSERT_EQ(document().open(), Outcome::Done);
    // The sample holds 45 here, so 3 is a real change, and getting 45 back shows that the box was
    // filled again from the record and not just marked as saved.
    box(QStringLiteral("txtAttributes_7"))->setText(QStringLiteral("3"));
    EXPECT_TRUE(document().hasUnsavedWork());
    document().reset();
    EXPECT_EQ(box(QStringLiteral("txtAttributes_7"))->text(), QStringLiteral("45"));
    EXPECT_FALSE(document().hasUnsavedWork());
}

} // namespace
} // namespace tavrin::testing
