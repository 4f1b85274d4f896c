// A character of a saved game in the window: opened, shown with the party's gold, saved back
// into BALDUR.gam with the earlier file kept, refused when the game saved meanwhile, and the
// kept file put back.

#include "tests/editor/editor_fixture.h"
#include "tests/model/gam_builder.h"

#include "editor/saved_game_dialog.h"
#include "model/field_map.h"
#include "shell/tray_menu.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

std::string fighter(std::uint8_t strength) {
    return sampleCreature()
        .u8(offsetOf("Strength"), strength)
        .u8(offsetOf("StrengthBonus"), 0)
        .i32(offsetOf("Gold"), 7)
        .i32(kSlotTableOffsetField, 764) // behind the two items, as the game writes it
        .bytes();
}

class SavedGameTest : public EditorTest {
protected:
    SavedGameTest() {
        folder = game_ / "save" / "000000007-Before the Bridge";
        fs::create_directories(folder);
        gam = folder / "BALDUR.gam";
        original = GamBuilder()
                       .member(fighter(14), "Brom")
                       .member(fighter(12), "Kaelis")
                       .other(fighter(10), "*VICONI", "Viconia")
                       .other(fighter(11), "*GORION")
                       .gold(2500)
                       .variables(4)
                       .journal(2)
                       .familiar()
                       .bytes();
        writeFile(gam, original);
        writeFile(folder / "BALDUR.bmp", "picture");
    }
    void SetUp() override {
        startWindow();
        document().setSaveBackupsFolder(game_ / "backups");
    }
    Document& document() { return window_->document(); }

    fs::path folder;
    fs::path gam;
    std::string original;
};

TEST_F(SavedGameTest, APartyMemberShowsThePartysGoldAndSavesBackOnlyWhatChanged) {
    ASSERT_EQ(document().openSaveCharacter(gam, true, 0), Outcome::Done);
    EXPECT_EQ(document().title(), QStringLiteral("Before the Bridge - Brom"));
    EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("14"));
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("2500"));

    showSection(QStringLiteral("Attributes"));
    typeInto(box(QStringLiteral("txtAttributes_0")), QStringLiteral("17"),
             box(QStringLiteral("txtAttributes_13")));
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("10000"),
             box(QStringLiteral("txtAttributes_2")));
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!..."
    releaseOnSaveButton(Qt::LeftButton);
    ASSERT_FALSE(shownMessages().empty());
    const std::string message = shownMessages().back();
    ASSERT_TRUE(message.starts_with("FILE SAVE|Save completed successfully!\r\nThe earlier "
                                    "BALDUR.gam is kept in "))
        << message;

    const std::string after = readFile(gam);
    ASSERT_EQ(after.size(), original.size());
    const std::size_t strength = 0xB4 + 2 * 0x160 + static_cast<std::size_t>(offsetOf("Strength"));
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != original[i])
            changed.push_back(i);
    EXPECT_EQ(changed, (std::vector<std::size_t>{0x18, 0x19, strength}));
    EXPECT_EQ(numberAt(after, 0x18, 4), 10000);
    EXPECT_EQ(static_cast<unsigned char>(after[strength]), 17);

    const fs::path kept = message.substr(message.rfind("kept in ") + 8);
    EXPECT_EQ(kept.parent_path(), game_ / "backups" / "000000007-Before the Bridge");
    EXPECT_EQ(readFile(kept / "BALDUR.gam"), original);
    EXPECT_EQ(readFile(folder / "BALDUR.bmp"), "picture");
    EXPECT_FALSE(document().hasUnsavedWork());
}

TEST_F(SavedGameTest, ACharacterOutsideThePartyKeepsItsOwnGold) {
    ASSERT_EQ(document().openSaveCharacter(gam, false, 0), Outcome::Done);
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("7"));
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Viconia"));
}

TEST_F(SavedGameTest, ASaveTheGameChangedMeanwhileIsRefusedAndNothingIsWritten) {
    ASSERT_EQ(document().openSaveCharacter(gam, true, 1), Outcome::Done);
    const std::string meanwhile = GamBuilder().member(fighter(3), "Other").bytes();
    writeFile(gam, meanwhile);
    typeInto(box(QStringLiteral("txtAttributes_0")), QStringLiteral("16"),
             box(QStringLiteral("txtAttributes_13")));
    ui_.answerMessage(MessageAnswer::Ok);
    EXPECT_EQ(document().save(), Outcome::Failed);
    EXPECT_EQ(shownMessages().back(),
              "FILE ERROR|The saved game's BALDUR.gam changed on disk since it was opened (the "
              "game saved meanwhile). Nothing was written; open the saved game again.");
    EXPECT_EQ(readFile(gam), meanwhile);
    EXPECT_FALSE(fs::exists(game_ / "backups"));
    EXPECT_TRUE(document().hasUnsavedWork());
}

TEST_F(SavedGameTest, AKeptBaldurGamIsPutBack) {
    ASSERT_EQ(document().openSaveCharacter(gam, true, 0), Outcome::Done);
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("99"),
             box(QStringLiteral("txtAttributes_2")));
    ui_.answerMessage(MessageAnswer::Ok);
    ASSERT_EQ(document().save(), Outcome::Done);
    const std::string message = shownMessages().back();
    const fs::path kept = message.substr(message.rfind("kept in ") + 8);
    const std::string changed = readFile(gam);

    ui_.answerFile(QString::fromStdString((kept / "BALDUR.gam").string()));
    ui_.answerMessage(MessageAnswer::Yes);
    ui_.answerMessage(MessageAnswer::Ok);
    EXPECT_EQ(document().restoreSavedGame(), Outcome::Done);
    EXPECT_EQ(readFile(gam), original);
    const std::string done = shownMessages().back();
    ASSERT_TRUE(done.starts_with("Restore Saved Game|Restore completed successfully!")) << done;
    EXPECT_EQ(readFile(fs::path(done.substr(done.rfind("kept in ") + 8)) / "BALDUR.gam"), changed);
}

TEST_F(SavedGameTest, ThePartyMemberIsExportedAsACharacterFile) {
    const fs::path out = game_ / "Characters" / "brom.chr";
    ui_.answerFile(QString::fromStdString(out.string()));
    ui_.answerMessage(MessageAnswer::Ok);
    ASSERT_EQ(document().exportSaveCharacter(gam, true, 0), Outcome::Done);
    ui_.answerFile(QString::fromStdString(out.string()));
    ASSERT_EQ(document().open(), Outcome::Done);
    EXPECT_EQ(document().kind(), FileKind::Character);
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Brom"));
    EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("14"));
}

TEST_F(SavedGameTest, TheDialogListsTheSavesAndTheCharactersOfTheChosenOne) {
    const fs::path second = game_ / "save" / "000000001-Quick-Save";
    fs::create_directories(second);
    writeFile(second / "BALDUR.gam", GamBuilder().member(fighter(9), "Zed").bytes());
    fs::last_write_time(second / "BALDUR.gam", fs::last_write_time(gam) - std::chrono::hours(2));
    SavedGameDialog dialog(document().savedGames(), TextEncoding::Windows1252, tlkPath());
    ASSERT_EQ(dialog.lstSaves->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.lstSaves->topLevelItem(0)->text(0), QStringLiteral("Before the Bridge"));
    EXPECT_EQ(dialog.lstSaves->topLevelItem(0)->text(2), QStringLiteral("Brom, Kaelis"));
    ASSERT_EQ(dialog.lstCharacters->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(2)->text(0), QStringLiteral("Viconia"));
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(2)->text(1), QStringLiteral("No"));
    // Without a name in its record, the creature's own name from the table.
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(3)->text(0), QStringLiteral("Gorion"));

    dialog.lstCharacters->setCurrentItem(dialog.lstCharacters->topLevelItem(1));
    dialog.cmdOpen->click();
    ASSERT_TRUE(dialog.choice());
    EXPECT_EQ(dialog.choice()->gam, gam);
    EXPECT_TRUE(dialog.choice()->inParty);
    EXPECT_EQ(dialog.choice()->index, 1u);

    dialog.lstSaves->setCurrentItem(dialog.lstSaves->topLevelItem(1));
    ASSERT_EQ(dialog.lstCharacters->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(0)->text(0), QStringLiteral("Zed"));
}

} // namespace
} // namespace tavrin::testing

namespace tavrin::testing {
namespace {

TEST_F(SavedGameTest, TheOpenButtonsRightClickAndThePopUpMenuOfferSavedGames) {
    QWidget* open = widget(QStringLiteral("imgOpenBut"));
    QTest::mousePress(open, Qt::RightButton);
    QTest::mouseRelease(open, Qt::RightButton);
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuOpenMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Character or Creature File..."),
                                     QStringLiteral("Saved Game..."),
                                     QStringLiteral("Restore Saved Game...")}));
    menu->hide();

    fs::remove_all(game_ / "save");
    ui_.answerMessage(MessageAnswer::Ok);
    window_->menu().mnuSavedGame->trigger();
    EXPECT_EQ(shownMessages().back(), "Saved Game|No saved game was found for the game in use.");
}

} // namespace
} // namespace tavrin::testing
