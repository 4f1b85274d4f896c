// Saving and exporting through the save button: its mouse-up rules and its menu, the keys, the
// sounds, the export that saves first, and what the window shows after a failed save.

#include "tests/shell/window_fixture.h"

#include "model/dialog_tlk.h"
#include "model/field_map.h"
#include "widgets/twips.h"

#include <QMenu>
#include <QTest>

#include <system_error>

namespace tavrin::testing {
namespace {

class SaveTest : public WindowTest {
protected:
    std::filesystem::path openSample(const std::string& name = "hero.cre") {
        const auto file = putCharacterFile(name, creatureFile(sampleCreature()));
        openDiscardingEdits(file);
        return file;
    }

    // Answers the save's closing message and saves through the button.
    void saveCompleting(const std::filesystem::path& target, bool characterFile = false) {
        ui_.answerMessage(MessageAnswer::Ok);
        saveThroughButton(target, characterFile);
        EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    }
};

// The title names the file a save wrote, not one a save failed to write; saved, the exit asks
// nothing.
TEST_F(SaveTest, TheTitleFollowsASaveButNotAFailedOneAndTheExitThenAsksNothing) {
    startWindow();
    openSample();
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99"),
             box(QStringLiteral("txtAttributes_12")));
    ui_.answerMessage(MessageAnswer::Ok); // the failure
    saveThroughButton(game_ / "no such folder" / "hero2.cre", false);
    EXPECT_TRUE(shownMessages().back().starts_with("FILE ERROR|File Save Error...try again."));
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: hero.cre"));

    saveCompleting(game_ / "Characters" / "hero2.cre");
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: hero2.cre"));
    click(widget(QStringLiteral("imgExitBut")));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(SaveTest, ACharacterFileSavesOnAnyButtonWithItsNameInItsHeader) {
    startWindow();
    const auto original =
        putCharacterFile("Imoen.chr", characterFile(sampleCreature(FileKind::Character), "Imoen"));
    const std::string before = readFile(original);
    openThroughButton(original);
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Imoen the Brave"),
             box(QStringLiteral("txtAttributes_4")));
    typeInto(box(QStringLiteral("txtAttributes_4")), QStringLiteral("19"),
             box(QStringLiteral("txtAttributes_5")));

    const auto target = game_ / "Characters" / "Brave.chr";
    ui_.answerMessage(MessageAnswer::Ok);
    ui_.answerFile(QString::fromStdString(target.string()));
    releaseOnSaveButton(Qt::RightButton);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    const ScriptedUi::Call& dialog = ui_.calls()[ui_.calls().size() - 2];
    EXPECT_EQ(dialog.request.filter, QStringLiteral("BG Character File (*.chr)|*.chr"));
    EXPECT_EQ(dialog.request.initialName, QStringLiteral("Imoen"));
    EXPECT_EQ(dialog.request.defaultSuffix, QStringLiteral("chr"));

    ByteImage expected;
    expected.put(0, before);
    // The whole 32-byte field, zero-filled; the gender is as read, so no sound changes.
    expected.put(8, std::string("Imoen the Brave") + std::string(17, '\0'));
    expected.i32(static_cast<std::size_t>(offsetOf("LongNameRef", FileKind::Character)), -1);
    expected.i32(static_cast<std::size_t>(offsetOf("ShortNameRef", FileKind::Character)), -1);
    expected.u8(static_cast<std::size_t>(offsetOf("Dexterity", FileKind::Character)), 19);
    EXPECT_EQ(readFile(target), expected.bytes());
}

// The table vanishing between the open and the save stops a renamed creature's save: the
// table's own error box, then the save's, and neither the file nor the title changes.
TEST_F(SaveTest, ARenameWhoseDialogTableVanishedSavesNothing) {
    startWindow();
    const auto file = openSample();
    const std::string before = readFile(file);
    std::filesystem::remove(tlkPath());
    typeInto(box(QStringLiteral("txtName")), QStringLiteral("Xzar"),
             box(QStringLiteral("txtAttributes_4")));
    ui_.clear();
    platform_.sounds.clear();
    ui_.answerMessage(MessageAnswer::Ok); // "Updating DIALOG.TLK"
    ui_.answerMessage(MessageAnswer::Ok); // the table's error
    ui_.answerMessage(MessageAnswer::Ok); // the save's error
    saveThroughButton(file, false);

    const auto messages = shownMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "|Updating DIALOG.TLK");
    // The box names the table and its folder before the system's reason.
    const std::string tableError =
        "Error Message|" + std::string(kTlkErrorLead) + "\rDialog.tlk in " + game_.path().string() +
        ": " + std::make_error_code(std::errc::no_such_file_or_directory).message() + ".";
    EXPECT_EQ(messages[1], tableError);
    EXPECT_EQ(messages[2], "FILE ERROR|File Save Error...try again.\r\n" + tlkPath().string() +
                               ": the string table could not take the name");
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(std::filesystem::exists(tlkPath()));
    EXPECT_EQ(label(QStringLiteral("lblCurrent"))->text(),
              QStringLiteral("File Being Edited: hero.cre"));
    // The button's click and the save's, no more.
    EXPECT_EQ(platform_.soundNames(), (std::vector<std::string>{"click.wav", "click.wav"}));
}

// "12abc" typed into Gold and Ctrl+S at once: the box is checked first, goes back to its value
// with the range's message, and the save is refused before its dialog.
TEST_F(SaveTest, TheBoxBeingEditedIsCheckedAndARefusedValueRefusesTheSave) {
    startWindow();
    const auto file =
        putCharacterFile("Imoen.chr", characterFile(sampleCreature(FileKind::Character), "Imoen"));
    const std::string before = readFile(file);
    openThroughButton(file);
    QLineEdit* gold = box(QStringLiteral("txtAttributes_13"));
    typeInto(gold, QStringLiteral("12abc"), nullptr); // still focused when the save starts
    ui_.clear();
    ui_.answerMessage(MessageAnswer::Ok);
    QTest::keyClick(gold, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{"Value Not Valid|Must be between 0 to 5000000!\r\n\r\n"
                                       "The value has been changed\r\nto a value of 1234!"});
    EXPECT_EQ(ui_.calls().size(), 1u); // no file dialog
    EXPECT_EQ(gold->text(), QStringLiteral("1234"));
    EXPECT_EQ(readFile(file), before);

    // Saved now, nothing was edited: the file is as it was, byte for byte.
    ui_.answerFile(QString::fromStdString(file.string()));
    ui_.answerMessage(MessageAnswer::Ok);
    QTest::keyClick(gold, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(shownMessages().back(), "FILE SAVE|Save completed successfully!");
    EXPECT_EQ(readFile(file), before);
}

TEST_F(SaveTest, TheSaveButtonFollowsItsMouseUpRules) {
    startWindow();
    openSample();
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuDropDown"));
    // A creature file: the right button does nothing.
    releaseOnSaveButton(Qt::RightButton);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(ui_.calls().size(), 2u); // the warning and the open dialog
    // The left button opens the menu under the button, 40 twips in.
    releaseOnSaveButton(Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    QWidget* save = widget(QStringLiteral("imgSaveBut"));
    const QPoint corner = save->mapToGlobal(QPoint(0, save->height()));
    EXPECT_EQ(menu->pos().x(), corner.x() + twipsToPixels(*window_, 40));
    EXPECT_EQ(menu->pos().y(), corner.y());
    // Cancelling the dialog changes nothing: nothing was edited, so the exit asks nothing.
    ui_.cancelFile();
    chooseFromSaveMenu("mnuSaveAs");
    click(widget(QStringLiteral("imgExitBut")));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(SaveTest, ASaveEndsWithTheCommentSoundAfterItsMessage) {
    startWindow(programFolderWithNullSound());
    openSample();
    platform_.sounds.clear();
    const std::size_t before = ui_.messages().size();
    saveCompleting(game_ / "Characters" / "sound.cre");
    // The button's click, the save's click, then the comment sound once the message is closed.
    ASSERT_EQ(platform_.soundNames(),
              (std::vector<std::string>{"click.wav", "click.wav", "null_.wav"}));
    EXPECT_EQ(platform_.sounds.back().messagesBefore, before + 1);
}

TEST_F(SaveTest, ExportSavesFirstThenWritesThePackage) {
    startWindow();
    openSample();
    const auto saved = game_ / "Characters" / "gorion.cre";
    ui_.answerFile(QString::fromStdString(saved.string()));
    ui_.answerMessage(MessageAnswer::Ok);
    ui_.answerFile(QString::fromStdString((game_ / "gorion.rvh").string()));
    ui_.answerMessage(MessageAnswer::Ok);
    releaseOnSaveButton(Qt::LeftButton);
    chooseFromSaveMenu("mnuExportRVH");

    const auto calls = ui_.calls();
    const ScriptedUi::Call& exportDialog = calls[calls.size() - 2];
    EXPECT_EQ(exportDialog.kind, ScriptedUi::Kind::SaveFile);
    EXPECT_EQ(exportDialog.request.title, QStringLiteral("Export CRE to RVH file"));
    EXPECT_EQ(exportDialog.request.filter,
              QStringLiteral("BG Creature RVH File (*-c.rvh)|*-c.rvh"));
    EXPECT_EQ(exportDialog.request.initialName, QStringLiteral("gorion"));
    EXPECT_EQ(exportDialog.request.defaultSuffix, QStringLiteral("rvh"));
    EXPECT_EQ(exportDialog.request.initialFolder,
              QString::fromStdString((game_ / "Characters").string()));
    EXPECT_EQ(shownMessages().back(), "RVH Export|RVH Export completed successfully!");

    const std::string creature = readFile(saved);
    const std::string package = readFile(game_ / "gorion-c.rvh");
    EXPECT_EQ(package.size(), 53 + creature.size() + 2 * std::string("Gorion").size());
    EXPECT_EQ(package.substr(53, creature.size()), creature);
    EXPECT_EQ(package.substr(53 + creature.size()), "GorionGorion");
}

TEST_F(SaveTest, ExportEndsWhenItsSaveIsCancelledAndReportsAFailedPackage) {
    startWindow();
    openSample();
    ui_.cancelFile();
    releaseOnSaveButton(Qt::LeftButton);
    chooseFromSaveMenu("mnuExportRVH");
    EXPECT_TRUE(ui_.allAnswersUsed());
    EXPECT_EQ(ui_.calls().back().kind, ScriptedUi::Kind::SaveFile);
    EXPECT_EQ(ui_.calls().back().request.title, QStringLiteral("Save File"));

    ui_.answerFile(QString::fromStdString((game_ / "Characters" / "gorion.cre").string()));
    ui_.answerMessage(MessageAnswer::Ok);
    ui_.answerFile(QString::fromStdString((game_ / "no such folder" / "gorion.rvh").string()));
    ui_.answerMessage(MessageAnswer::Ok);
    releaseOnSaveButton(Qt::LeftButton);
    chooseFromSaveMenu("mnuExportRVH");
    EXPECT_EQ(shownMessages().back(),
              "FILE ERROR|RVH Export Error...try again.\r\n" +
                  (game_ / "no such folder" / "gorion-c.rvh").string() + ": " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());
}

} // namespace
} // namespace tavrin::testing
