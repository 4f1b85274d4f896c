// A character of a saved game in the form: opened, shown with the party's gold, saved back
// into BALDUR.gam with the earlier file kept, refused when the game saved meanwhile, and the
// kept file put back.

#include "tests/editor/editor_fixture.h"
#include "tests/editor/ee_game_fixture.h"
#include "tests/model/gam_builder.h"

#include "editor/saved_game_dialog.h"
#include "model/creature_sections.h"
#include "model/ee_install.h"
#include "model/field_map.h"
#include "tools/demo_game/demo_game.h"
#include "tools/demo_game/demo_save.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Builds the creature record each member of the test saves starts from. The strength argument
// tells the characters apart in the form, and the fixed gold of 7 differs from the party gold, so
// a test can see which of the two amounts the form shows.
std::string fighter(std::uint8_t strength) {
    return sampleCreature()
        .u8(offsetOf("Strength"), strength)
        .u8(offsetOf("StrengthBonus"), 0)
        .i32(offsetOf("Gold"), 7)
        .i32(kSlotTableOffsetField, 764) // behind the two items, as the game writes it
        .bytes();
}

// Gives each test a fresh saved game on disk: two party members, two characters outside the party,
// and further sections around them. The constructor writes the files before SetUp shows the form.
// The bytes stay in original, so a test can compare the file with what it held before an edit or a
// restore.
class SavedGameTest : public EditorTest {
protected:
    SavedGameTest() {
        // The part before the first hyphen does not reach the window: the title and the dialog
        // show "Before the Bridge". The whole folder name comes back as the name of the folder for
        // kept copies.
        folder = game_ / "save" / "000000007-Before the Bridge";
        fs::create_directories(folder);
        gam = folder / "BALDUR.gam";
        // The strengths 14, 12, 10 and 11 are all different, so the wrong character cannot pass
        // for the right one. The last one gets no display name, which makes the dialog look its
        // name up in the dialog table.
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
        showForm();
        // Only names the folder and does not create it; a later test relies on it being absent
        // until a save keeps a copy.
        document().setSaveBackupsFolder(game_ / "backups");
    }

    fs::path folder;
    fs::path gam;
    std::string original;
};

TEST_F(SavedGameTest, APartyMemberShowsThePartysGoldAndSavesBackOnlyWhatChanged) {
    // The flag picks the list, true for the party and false for the others, and the index counts
    // from zero within that list.
    ASSERT_EQ(document().openSaveCharacter(gam, true, 0), Outcome::Done);
    EXPECT_EQ(document().title(), QStringLiteral("Before the Bridge - Brom"));
    EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("14"));
    // The party's 2500 is shown, not the 7 in Brom's own creature record.
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("2500"));

    showSection(QStringLiteral("Attributes"));
    typeInto(box(QStringLiteral("txtAttributes_0")), QStringLiteral("17"),
             box(QStringLiteral("txtAttributes_13")));
    typeInto(box(QStringLiteral("txtAttributes_13")), QStringLiteral("10000"),
             box(QStringLiteral("txtAttributes_2")));
    // Answers are queued before the call that asks for them, because save() shows its message
    // before it returns.
    ui_.answerMessage(MessageAnswer::Ok); // "Save completed successfully!..."
    EXPECT_EQ(document().save(), Outcome::Done);
    ASSERT_FALSE(shownMessages().empty());
    const std::string message = shownMessages().back();
    ASSERT_TRUE(message.starts_with("FILE SAVE|Save completed successfully!\r\nThe earlier "
                                    "BALDUR.gam is kept in "))
        << message;

    const std::string after = readFile(gam);
    // Both edits fit fields of fixed width, so nothing may move. The loop below also indexes
    // original by the new file's length, so unequal sizes must stop the test here.
    ASSERT_EQ(after.size(), original.size());
    // 0xB4 + 2 * 0x160 is 884, where Brom's creature starts in this file; offsetOf counts from the
    // start of the creature.
    const std::size_t strength = 0xB4 + 2 * 0x160 + static_cast<std::size_t>(offsetOf("Strength"));
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != original[i])
            changed.push_back(i);
    // 2500 is 0x09C4 and 10000 is 0x2710, so only the two low bytes of the party gold differ: C4
    // becomes 10 and 09 becomes 27. With the one strength byte that makes three. Brom's own gold
    // of 7 is not among them, so the typed amount went to the party alone.
    EXPECT_EQ(changed, (std::vector<std::size_t>{0x18, 0x19, strength}));
    EXPECT_EQ(numberAt(after, 0x18, 4), 10000);
    EXPECT_EQ(static_cast<unsigned char>(after[strength]), 17);

    // The path is everything after the last "kept in ", which is 8 characters long. The assertion
    // on the message comes first because a failed rfind plus 8 would wrap round and cut at a
    // meaningless place.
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
    // This replacement has a single member, so the index 1 that was opened no longer exists in the
    // file on disk.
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
    // The refusal comes before the earlier file is copied, so not even the backups folder appears.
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
    // Read before the restore, since the restore must in turn keep the file it replaces; the last
    // line compares that copy with these bytes.
    const std::string changed = readFile(gam);

    // The answers are queued in the order the restore asks: the kept file, the Yes to go on, and
    // the closing message.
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
    // The export reads the character straight from the saved game; nothing has been opened in the
    // form. Opening the result afterwards proves it is a character file with Brom's name and
    // strength.
    ASSERT_EQ(document().exportSaveCharacter(gam, true, 0), Outcome::Done);
    ui_.answerFile(QString::fromStdString(out.string()));
    ASSERT_EQ(document().open(), Outcome::Done);
    EXPECT_EQ(document().kind(), FileKind::Character);
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QStringLiteral("Brom"));
    EXPECT_EQ(box(QStringLiteral("txtAttributes_0"))->text(), QStringLiteral("14"));
}

// A file of that name is replaced only after Yes; No leaves it as it was.
TEST_F(SavedGameTest, AnExportOverAnotherFileAsksFirst) {
    const fs::path out = game_ / "Characters" / "brom.chr";
    writeFile(out, "another character");
    ui_.answerFile(QString::fromStdString(out.string()));
    ui_.answerMessage(MessageAnswer::No);
    EXPECT_EQ(document().exportSaveCharacter(gam, true, 0), Outcome::Cancelled);
    EXPECT_EQ(shownMessages().back(), "Export Character File|brom.chr already exists.\r\nDo "
                                      "you want to replace it?");
    EXPECT_EQ(readFile(out), "another character");

    // The cancelled export left nothing pending, so the second try starts over and asks for the
    // file name again.
    ui_.answerFile(QString::fromStdString(out.string()));
    ui_.answerMessage(MessageAnswer::Yes);
    ui_.answerMessage(MessageAnswer::Ok);
    EXPECT_EQ(document().exportSaveCharacter(gam, true, 0), Outcome::Done);
    EXPECT_NE(readFile(out), "another character");
}

TEST_F(SavedGameTest, TheDialogListsTheSavesAndTheCharactersOfTheChosenOne) {
    const fs::path second = game_ / "save" / "000000001-Quick-Save";
    fs::create_directories(second);
    writeFile(second / "BALDUR.gam", GamBuilder().member(fighter(9), "Zed").bytes());
    // Both files are written moments apart, so their times could be nearly equal. Two hours
    // between them makes the order of the list certain.
    fs::last_write_time(second / "BALDUR.gam", fs::last_write_time(gam) - std::chrono::hours(2));
    SavedGameDialog dialog(document().savedGames(), TextEncoding::Windows1252, tlkPath());
    ASSERT_EQ(dialog.lstSaves->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.lstSaves->topLevelItem(0)->text(0), QStringLiteral("Before the Bridge"));
    EXPECT_EQ(dialog.lstSaves->topLevelItem(0)->text(2), QStringLiteral("Brom, Kaelis"));
    // No save has been clicked yet: the first one is already chosen, and its two members and two
    // others are listed, members first.
    ASSERT_EQ(dialog.lstCharacters->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(2)->text(0), QStringLiteral("Viconia"));
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(2)->text(1), QStringLiteral("No"));
    // Without a name in its record, the creature's own name from the table.
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(3)->text(0), QStringLiteral("Gorion"));

    // Row 1 is Kaelis, the second party member, so the choice must carry index 1 with inParty set.
    dialog.lstCharacters->setCurrentItem(dialog.lstCharacters->topLevelItem(1));
    dialog.cmdOpen->click();
    ASSERT_TRUE(dialog.choice());
    EXPECT_EQ(dialog.choice()->gam, gam);
    EXPECT_TRUE(dialog.choice()->inParty);
    EXPECT_EQ(dialog.choice()->index, 1u);

    // Choosing another save replaces the character list instead of adding to it: four rows become
    // one.
    dialog.lstSaves->setCurrentItem(dialog.lstSaves->topLevelItem(1));
    ASSERT_EQ(dialog.lstCharacters->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.lstCharacters->topLevelItem(0)->text(0), QStringLiteral("Zed"));
}

// An Enhanced Edition game: the saves of its profile, names in UTF-8.
class EeSavedGameTest : public EditorTest {
protected:
    MadeEeGame ee_;
};

TEST_F(EeSavedGameTest, TheProfilesSavesAreListedAndOpenWithUtf8Names) {
    // The bytes C3 AB are "ë" in UTF-8. The apostrophe ends the escape; a hex digit right after it
    // would be read as part of the same escape.
    const fs::path folder = ee_.profile / "save" / "000000002-Zo\xc3\xab's Camp";
    fs::create_directories(folder);
    writeFile(folder / "BALDUR.gam",
              GamBuilder().member(fighter(13), "Zo\xc3\xab").gold(77).bytes());
    showForm();
    const auto install = readEeInstall(ee_.install, {ee_.home / ".local/share"});
    ASSERT_TRUE(install) << install.error();
    // Must come before savedGames(), which then lists the saves under this install's profile.
    document().setEeInstall(*install);
    const auto saves = document().savedGames();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].name, "Zo\xc3\xab's Camp");
    EXPECT_EQ(saves[0].party, std::vector<std::string>{"Zo\xc3\xab"});
    ASSERT_EQ(document().openSaveCharacter(saves[0].gam, true, 0), Outcome::Done);
    // Read as Windows-1252, the same two bytes would show as "Ã«", so this fails if the name is
    // decoded with the wrong encoding.
    EXPECT_EQ(box(QStringLiteral("txtName"))->text(), QString::fromUtf8("Zo\xc3\xab"));
    EXPECT_EQ(box(QStringLiteral("txtAttributes_13"))->text(), QStringLiteral("77"));
}

// A member that grows: a spell added to the demo save's Kaelis moves everything behind her
// creature, and every other part of BALDUR.gam is found unchanged where it now lies.
TEST_F(EditorTest, ASpellAddedToAPartyMemberGrowsHerCreatureInsideTheSave) {
    TempDir prefix;
    ASSERT_TRUE(demo::writeDemoPrefix(prefix.path()));
    // The demo's files are searched by name, so the test does not depend on where in the prefix
    // the save lies.
    std::string demoGam;
    for (const auto& entry : fs::recursive_directory_iterator(prefix.path()))
        if (entry.path().filename() == "BALDUR.gam")
            demoGam = readFile(entry.path());
    ASSERT_FALSE(demoGam.empty());
    const fs::path gam = game_ / "save" / demo::kDemoSaveFolder / "BALDUR.gam";
    fs::create_directories(gam.parent_path());
    writeFile(gam, demoGam);
    showForm();
    // This test runs on the plain EditorTest, so the backups folder that SavedGameTest sets has to
    // be set here.
    document().setSaveBackupsFolder(game_ / "backups");
    ASSERT_EQ(document().openSaveCharacter(gam, true, 0), Outcome::Done);

    showSection(QStringLiteral("Spells"));
    QTest::keyClicks(box(QStringLiteral("txtSpellCode")), "SPWI110");
    click(control<QPushButton>(QStringLiteral("cmdAddSpell")));
    ui_.answerMessage(MessageAnswer::Ok);
    ASSERT_EQ(document().save(), Outcome::Done) << shownMessages().back();

    auto before = SavedGame::parse(demoGam);
    auto after = SavedGame::parse(readFile(gam));
    ASSERT_TRUE(before && after);
    const std::string_view grown = after->creature(after->party()[0]);
    // Exactly one known-spell record was added, so the creature may grow by that size and no more.
    EXPECT_EQ(grown.size(), before->creature(before->party()[0]).size() +
                                static_cast<std::size_t>(kKnownSpellSize));
    const CreatureSections sections = readSections(grown, 0);
    EXPECT_TRUE(std::ranges::any_of(
        sections.knownSpells, [](const SectionEntry& spell) { return spell.code() == "SPWI110"; }));
    // Starts at 1 because member 0 is the one that was changed.
    for (std::size_t i = 1; i < before->party().size(); ++i)
        EXPECT_EQ(after->creature(after->party()[i]), before->creature(before->party()[i]));
    EXPECT_EQ(after->creature(after->others()[0]), before->creature(before->others()[0]));
    for (std::size_t s = 0; s < before->sections().size(); ++s) {
        const GamSection& old = before->sections()[s];
        const GamSection& now = after->sections()[s];
        // Empty sections have no bytes to compare. The party and characters sections are left out
        // too, as their creatures were compared above.
        if (old.count == 0 || old.entrySize == 0 || old.name.starts_with("party") ||
            old.name.starts_with("characters"))
            continue;
        // Sections are paired by index. Each one left lies behind the grown creature, so its
        // offset must rise by exactly the size of the added spell, while its entries stay the same
        // byte for byte.
        EXPECT_EQ(now.offset, old.offset + static_cast<std::uint32_t>(kKnownSpellSize)) << old.name;
        EXPECT_EQ(after->bytes().substr(now.offset, std::size_t{now.count} * now.entrySize),
                  before->bytes().substr(old.offset, std::size_t{old.count} * old.entrySize))
            << old.name;
    }
    EXPECT_EQ(after->partyGold(), before->partyGold());
}

} // namespace
} // namespace tavrin::testing
