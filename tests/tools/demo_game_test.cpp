/*
 * Writes the demo game into a temporary folder, finds it again through the path lookup, and reads
 * its files back with the same model code that opens real games. The results are compared with the
 * demo roster, item and spell lists the writer was made from, so a fault in either writing or
 * reading shows up as a difference. The fixture writes a new game before each test and leaves its
 * folder in game_, from which the tests reach characters, catalog, portraits and saves.
 */
#include "model/character_reader.h"
#include "model/creature_sections.h"
#include "model/game_catalog.h"
#include "model/game_files.h"
#include "model/path_lookup.h"
#include "model/saved_games.h"
#include "model/shown_text.h"
#include "platform/game_directory.h"
#include "tables/class_rules.h"
#include "tables/code_tables.h"
#include "tables/value_tables.h"
#include "tests/model/builders.h"
#include "tools/demo_game/demo_game.h"
#include "tools/demo_game/demo_resources.h"
#include "tools/demo_game/demo_save.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <set>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class DemoGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The game must be written before the lookup, which searches what was written. Assertions
        // stop a test here, since an empty game_ would make its later failures hard to read.
        const auto written = demo::writeDemoPrefix(prefix_.path());
        ASSERT_TRUE(written) << written.error();
        // The home folder is a new temporary one, so settings of the machine running the tests do
        // not steer the lookup. A message in the result means that no game was found.
        const GamePathLookup lookup = GetGamePath(prefix_.path(), home_.path());
        ASSERT_FALSE(lookup.message) << *lookup.message;
        game_ = lookup.GameDirectory;
    }

    // Opens a roster character from the Characters folder. A failure is recorded and an empty
    // OpenedFile returned, so a loop over the roster goes on to the next character instead of
    // dereferencing a missing result.
    OpenedFile open(const demo::DemoCharacter& who) {
        DialogTlk tlk;
        auto opened =
            readCharacterFile(findIgnoringCase(game_, fs::path("Characters") / who.fileName),
                              findIgnoringCase(game_, "Dialog.tlk"), tlk);
        EXPECT_FALSE(tlk.TlkFailed) << tlk.TlkErrorText;
        EXPECT_TRUE(opened);
        return opened ? *opened : OpenedFile{};
    }

    TempDir prefix_;
    TempDir home_;
    fs::path game_;
};

TEST_F(DemoGame, TheRegistryKeyLeadsToTheGameFolderOnTheCDrive) {
    // canonical resolves links in the temporary path, as the lookup's result has them resolved.
    // The empty last part adds a closing separator, which counts when paths are compared.
    EXPECT_EQ(game_, fs::canonical(prefix_.path() / "drive_c") / "Program Files" / "Black Isle" /
                         "BGII - SoA" / "");
    // Folder names are looked up without regard to case, as the game's own platform does.
    for (const char* folder : {"Characters", "Portraits", "Override"})
        EXPECT_TRUE(fs::is_directory(findIgnoringCase(game_, folder))) << folder;
}

TEST_F(DemoGame, CreaturesAndCharactersDifferInClassRaceAndKit) {
    int creatures = 0;
    int characters = 0;
    std::set<int> classes, races, kits;
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        const OpenedFile opened = open(who);
        (opened.kind == FileKind::Character ? characters : creatures) += 1;
        classes.insert(opened.record.ClassCode);
        races.insert(opened.record.Race);
        kits.insert(opened.record.Specialty);
    }
    EXPECT_GE(creatures, 3);
    EXPECT_GE(characters, 1);
    // A set drops repeats, so a size equal to the roster's means that no two characters share a
    // class; the next check does the same for race. Kits may repeat as long as three differ.
    EXPECT_EQ(classes.size(), demo::demoRoster().size());
    EXPECT_EQ(races.size(), demo::demoRoster().size());
    EXPECT_GE(kits.size(), 3u);
}

TEST_F(DemoGame, EveryFileOpensWithItsNameAndTheCodesItWasGiven) {
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        SCOPED_TRACE(std::string(who.fileName));
        const OpenedFile opened = open(who);
        EXPECT_EQ(opened.kind, who.isCharacterFile ? FileKind::Character : FileKind::Creature);
        // Text fields can be filled up with zero bytes, so they are cut at the first zero before
        // they are compared.
        EXPECT_EQ(cutAtZero(opened.record.Name), who.name);
        EXPECT_EQ(opened.record.ClassCode, who.classCode);
        EXPECT_EQ(opened.record.Race, who.race);
        EXPECT_EQ(opened.record.Specialty, who.specialty);
        EXPECT_EQ(opened.record.MaxHp, who.hitPoints);
        // One roster name gives both portraits: S is added for the small picture and L for the
        // large one.
        EXPECT_EQ(cutAtZero(opened.record.SmallPortrait), std::string(who.portrait) + "S");
        EXPECT_EQ(cutAtZero(opened.record.LargePortrait), std::string(who.portrait) + "L");
        // Class and race are shown by name, not as a bare number.
        EXPECT_TRUE(entryForCode(CodedList::Class, who.classCode));
        EXPECT_TRUE(entryForCode(CodedList::Race, who.race));
    }
}

// The game stores ten times the reputation it shows (1 to 20), so a fresh ranger or paladin
// of the demo game has not fallen.
TEST_F(DemoGame, ReputationsAreStoredAsTheGameStoresThem) {
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        SCOPED_TRACE(std::string(who.fileName));
        const OpenedFile opened = open(who);
        // For example, a shown reputation of 12 has to be stored as 120. Storing the shown number
        // itself would make it ten times too low.
        EXPECT_EQ(opened.record.Reputation, 10 * demo::kDemoReputation);
        EXPECT_FALSE(fallenWhenShown(opened.record.Reputation));
    }
}

TEST_F(DemoGame, EveryItemIsInItsSlotAndNamedInTheItemTableOrTheGame) {
    ItemCodeTable table;
    GameCatalog catalog = GameCatalog::open(game_, classicGameFiles(game_));
    ASSERT_TRUE(LoadItemCodeTable(fs::path(TAVRIN_PROGRAM_FOLDER) / "bg2items.tv", table));
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        SCOPED_TRACE(std::string(who.fileName));
        const OpenedFile opened = open(who);
        // Stops the test on a wrong count, because the loop below uses roster positions as entry
        // numbers.
        ASSERT_EQ(opened.record.ItemCount, static_cast<int>(who.items.size()));
        for (std::size_t i = 0; i < who.items.size(); ++i) {
            const demo::DemoItem& item = who.items[i];
            const auto entry = opened.record.SlotItems[static_cast<std::size_t>(item.slot)];
            // Items are written in roster order, so the slot of the third item must hold entry 2.
            ASSERT_EQ(entry, static_cast<std::int16_t>(i)) << item.code;
            // Cut to the length of the roster's code, which leaves out any filling after it.
            const std::string code = opened.record.ItemCodes[i].substr(0, item.code.size());
            EXPECT_EQ(code, item.code);
            // A code may be described by the program's own table or by the game's files; one of
            // the two is enough.
            EXPECT_TRUE(FindItemDescription(table, code) != kNoItemDescription ||
                        catalog.hasItem(code))
                << code;
            EXPECT_EQ(opened.record.ItemStacks[i], item.count) << code;
        }
    }
}

TEST_F(DemoGame, TheGamesOwnItemsAndSpellsAreNamedWithIcons) {
    GameCatalog catalog = GameCatalog::open(game_, classicGameFiles(game_));
    std::vector<std::string> codes;
    for (const demo::DemoResource& item : demo::demoGameItems())
        codes.emplace_back(item.code);
    // The mod item goes last, and the choice of expected item below relies on that position.
    codes.emplace_back(demo::demoModItem().code);
    const auto items = catalog.items(codes);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        ASSERT_TRUE(items[i]);
        // An override replaces the game's item of the same code, so that case is tried first. The
        // last position is the mod item and has no partner in demoGameItems: with 5 game items it
        // is index 5, one past their end. The remaining codes match by position.
        const demo::DemoResource& expected = codes[i] == demo::demoOverrideItem().code
                                                 ? demo::demoOverrideItem()
                                             : i + 1 == codes.size() ? demo::demoModItem()
                                                                     : demo::demoGameItems()[i];
        EXPECT_EQ(items[i]->name, expected.name);
        EXPECT_EQ(items[i]->description, expected.description);
        const auto icon = catalog.icon(items[i]->icon);
        ASSERT_TRUE(icon) << icon.error();
        EXPECT_EQ(icon->width, 32);
        // A pixel of 0 has no alpha, so the corner is transparent.
        EXPECT_EQ(icon->pixel(0, 0), 0u); // clear around the picture
    }
    std::vector<std::string> spellCodes;
    for (const demo::DemoResource& spell : demo::demoGameSpells())
        spellCodes.emplace_back(spell.code);
    const auto spells = catalog.spells(spellCodes);
    for (std::size_t i = 0; i < spellCodes.size(); ++i) {
        // Asserted before the use below, since a code that is not found gives an empty result.
        ASSERT_TRUE(spells[i]) << spellCodes[i];
        EXPECT_EQ(spells[i]->name, demo::demoGameSpells()[i].name);
        EXPECT_TRUE(catalog.icon(spells[i]->icon)) << spellCodes[i];
    }
    // Checked last, so that problems noted while items, spells and icons were loaded are all seen.
    // The streamed front() is evaluated only on failure, when there is a note to show.
    EXPECT_TRUE(catalog.notes().empty()) << catalog.notes().front();
}

TEST_F(DemoGame, PortraitsAreBitmapsOfTheGamesSizesWhereTheEditorLooks) {
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        // A character's portraits are read from Portraits, a creature's from Override.
        const fs::path folder =
            findIgnoringCase(game_, who.isCharacterFile ? "Portraits" : "Override");
        // The small portrait is 38 by 60 and the large one 110 by 170, so the pixel compared with
        // the corner below is (19, 20) or (55, 56).
        for (const auto& [suffix, size] : {std::pair{"S", QSize(38, 60)}, {"L", QSize(110, 170)}}) {
            const fs::path file = folder / (std::string(who.portrait) + suffix + ".bmp");
            QImageReader reader(QString::fromStdString(file.string()));
            EXPECT_EQ(reader.format(), "bmp") << file;
            const QImage picture = reader.read();
            EXPECT_EQ(picture.size(), size) << file;
            // A painted picture, not one flat colour.
            EXPECT_NE(picture.pixel(size.width() / 2, size.height() / 3), picture.pixel(2, 2))
                << file;
        }
    }
}

TEST_F(DemoGame, ItsSavedGameHasTheCharactersAsItsPartyAndOneOutsideIt) {
    const auto saves = listSaves(classicSaveFolders(game_), TextEncoding::Windows1252);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].name, "Demo Adventure");
    // The expected party is the roster in its own order without the outsider. The comparison
    // covers order as well as names.
    std::vector<std::string> party;
    for (const demo::DemoCharacter& who : demo::demoRoster())
        if (who.fileName != demo::kDemoOutsider)
            party.emplace_back(who.name);
    EXPECT_EQ(saves[0].party, party);

    auto game = readSavedGame(saves[0].gam);
    ASSERT_TRUE(game) << game.error().text;
    EXPECT_EQ(game->partyGold(), demo::kDemoPartyGold);
    // Exactly one character outside the party, which is what makes index 0 right for the outsider
    // below.
    ASSERT_EQ(game->others().size(), 1u);
    DialogTlk tlk;
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        const bool inParty = who.fileName != demo::kDemoOutsider;
        // A party member's index is its place in the list of names, so names in the roster must
        // differ from one another.
        const std::size_t index =
            inParty ? static_cast<std::size_t>(std::ranges::find(party, who.name) - party.begin())
                    : 0;
        auto member =
            readMember(*game, *game->character(inParty, index),
                       findIgnoringCase(game_, "Dialog.tlk"), tlk, TextEncoding::Windows1252);
        ASSERT_TRUE(member) << member.error().text;
        EXPECT_EQ(member->record.Name, who.name);
        EXPECT_EQ(member->record.Strength, open(who).record.Strength);
        // Party members are shown with the gold the party shares, whatever their own file says,
        // while the outsider keeps the amount from its file.
        EXPECT_EQ(member->record.Gold, inParty ? static_cast<std::int32_t>(demo::kDemoPartyGold)
                                               : open(who).record.Gold);
    }
}

TEST_F(DemoGame, EveryFileHasProficiencyEffectsAndCastersHaveSpells) {
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        SCOPED_TRACE(std::string(who.fileName));
        // Binding a reference to a member of the returned object keeps that whole object alive to
        // the end of the loop body. This would not hold if the sections came through a function
        // that returns a reference.
        const CreatureSections& sections = open(who).record.Sections;
        // Sections that could not be read in full are not editable, and problem then says why.
        ASSERT_TRUE(sections.editable()) << sections.problem;
        int proficiencies = 0;
        for (int stat = kFirstProficiencyStat; stat <= kLastProficiencyStat; ++stat)
            proficiencies += sections.proficiency(stat) > 0 ? 1 : 0;
        // Counts stats with at least one star, not the stars themselves: values of 2, 1 and 1
        // count as 3.
        EXPECT_EQ(proficiencies, 3);
        const bool caster =
            who.classCode == 1 || who.classCode == 3 || who.classCode == 7 || who.classCode == 12;
        // Works both ways: the four caster classes must know spells and have some memorised, and
        // the others must have none at all.
        EXPECT_EQ(sections.knownSpells.empty(), !caster);
        EXPECT_EQ(sections.memorized.empty(), !caster);
        EXPECT_EQ(sections.items.size(), who.items.size());
    }
}

} // namespace
} // namespace tavrin
