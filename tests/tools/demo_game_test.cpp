#include "model/character_reader.h"
#include "model/creature_sections.h"
#include "model/path_lookup.h"
#include "model/shown_text.h"
#include "platform/game_directory.h"
#include "tables/class_rules.h"
#include "tables/code_tables.h"
#include "tables/value_tables.h"
#include "tests/model/builders.h"
#include "tools/demo_game/demo_game.h"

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
        const auto written = demo::writeDemoPrefix(prefix_.path());
        ASSERT_TRUE(written) << written.error();
        const GamePathLookup lookup = GetGamePath(prefix_.path(), home_.path());
        ASSERT_FALSE(lookup.message) << *lookup.message;
        game_ = lookup.GameDirectory;
    }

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
    EXPECT_EQ(game_, fs::canonical(prefix_.path() / "drive_c") / "Program Files" / "Black Isle" /
                         "BGII - SoA" / "");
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
    EXPECT_EQ(classes.size(), demo::demoRoster().size());
    EXPECT_EQ(races.size(), demo::demoRoster().size());
    EXPECT_GE(kits.size(), 3u);
}

TEST_F(DemoGame, EveryFileOpensWithItsNameAndTheCodesItWasGiven) {
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        SCOPED_TRACE(std::string(who.fileName));
        const OpenedFile opened = open(who);
        EXPECT_EQ(opened.kind, who.isCharacterFile ? FileKind::Character : FileKind::Creature);
        EXPECT_EQ(cutAtZero(opened.record.Name), who.name);
        EXPECT_EQ(opened.record.ClassCode, who.classCode);
        EXPECT_EQ(opened.record.Race, who.race);
        EXPECT_EQ(opened.record.Specialty, who.specialty);
        EXPECT_EQ(opened.record.MaxHp, who.hitPoints);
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
        EXPECT_EQ(opened.record.Reputation, 10 * demo::kDemoReputation);
        EXPECT_FALSE(fallenWhenShown(opened.record.Reputation));
    }
}

TEST_F(DemoGame, EveryItemIsInItsSlotAndNamedInTheItemTable) {
    ItemCodeTable table;
    ASSERT_TRUE(LoadItemCodeTable(fs::path(TAVRIN_PROGRAM_FOLDER) / "bg2items.tv", table));
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        SCOPED_TRACE(std::string(who.fileName));
        const OpenedFile opened = open(who);
        ASSERT_EQ(opened.record.ItemCount, static_cast<int>(who.items.size()));
        for (std::size_t i = 0; i < who.items.size(); ++i) {
            const demo::DemoItem& item = who.items[i];
            const auto entry = opened.record.SlotItems[static_cast<std::size_t>(item.slot)];
            ASSERT_EQ(entry, static_cast<std::int16_t>(i)) << item.code;
            const std::string code = opened.record.ItemCodes[i].substr(0, item.code.size());
            EXPECT_EQ(code, item.code);
            EXPECT_NE(FindItemDescription(table, code), kNoItemDescription) << code;
            EXPECT_EQ(opened.record.ItemStacks[i], item.count) << code;
        }
    }
}

TEST_F(DemoGame, PortraitsAreBitmapsOfTheGamesSizesWhereTheEditorLooks) {
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        // A character's portraits are read from Portraits, a creature's from Override.
        const fs::path folder =
            findIgnoringCase(game_, who.isCharacterFile ? "Portraits" : "Override");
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

TEST_F(DemoGame, EveryFileHasProficiencyEffectsAndCastersHaveSpells) {
    for (const demo::DemoCharacter& who : demo::demoRoster()) {
        SCOPED_TRACE(std::string(who.fileName));
        const CreatureSections& sections = open(who).record.Sections;
        ASSERT_TRUE(sections.editable()) << sections.problem;
        int proficiencies = 0;
        for (int stat = kFirstProficiencyStat; stat <= kLastProficiencyStat; ++stat)
            proficiencies += sections.proficiency(stat) > 0 ? 1 : 0;
        EXPECT_EQ(proficiencies, 3);
        const bool caster =
            who.classCode == 1 || who.classCode == 3 || who.classCode == 7 || who.classCode == 12;
        EXPECT_EQ(sections.knownSpells.empty(), !caster);
        EXPECT_EQ(sections.memorized.empty(), !caster);
        EXPECT_EQ(sections.items.size(), who.items.size());
    }
}

} // namespace
} // namespace tavrin
