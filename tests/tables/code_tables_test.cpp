/*
 * Checks the loaders of the item, spell and proficiency data files, first with small files made
 * for one case each, then with the files shipped in the source tree. In the fixture tests, text
 * goes through write() into the test's own folder, a loader fills a table from that path, and the
 * test looks at the returned success, the records and the lookups. A failed load can still leave
 * records behind, so success and content are checked separately. The shipped files are only read.
 */
#include "tables/code_tables.h"
#include "tables/proficiency_limits.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test for the data files it writes.
class CodeTables : public testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the tests of this fixture apart and the process id keeps parallel
        // runs apart, so no two of them share a folder.
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("tavrin-tables-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by a run that was cut off could still be here
        // with its files.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& name, const std::string& content) {
        const fs::path file = folder_ / name;
        // Binary mode keeps line ends and bytes above 0x7F exactly as the test spells them. The
        // stream is a temporary, so the file is flushed and closed before the path is returned to
        // a loader.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    fs::path folder_;
};

// count records "PREFIXn",number,"Name n", one a line.
std::string records(int count, const std::string& prefix, int number) {
    // Numbering starts at 0, so 5001 records end with IT5000.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\"" + prefix + std::to_string(i) + "\"," + std::to_string(number) + ",\"Name " +
                std::to_string(i) + "\"\r\n";
    return text;
}

TEST_F(CodeTables, ItemTableHoldsExactly5001Records) {
    ItemCodeTable table;
    EXPECT_TRUE(LoadItemCodeTable(write("bg2items.tv", records(5001, "IT", 2)), table));
    ASSERT_EQ(table.records.size(), 5001u);
    EXPECT_EQ(table.records[5000].Code, "IT5000");
    EXPECT_EQ(table.records[5000].Kind, 2);
    EXPECT_EQ(FindItemDescription(table, "IT5000"), "Name 5000");
}

TEST_F(CodeTables, The5002ndItemFailsAndTheFirst5001Stay) {
    ItemCodeTable table;
    // The file runs to IT5001. The load reports failure for that one record too many, yet the
    // table stays usable with IT0 to IT5000.
    EXPECT_FALSE(LoadItemCodeTable(write("bg2items.tv", records(5002, "IT", 0)), table));
    ASSERT_EQ(table.records.size(), 5001u);
    EXPECT_EQ(FindItemDescription(table, "IT0"), "Name 0");
    EXPECT_EQ(FindItemDescription(table, "IT5000"), "Name 5000");
    EXPECT_EQ(FindItemDescription(table, "IT5001"), kNoItemDescription);
}

TEST_F(CodeTables, SpellTableHoldsExactly501RecordsAndThe502ndFails) {
    SpellCodeTable table;
    EXPECT_TRUE(LoadSpellCodeTable(write("501.tv", records(501, "SP", 13)), table));
    ASSERT_EQ(table.records.size(), 501u);
    EXPECT_EQ(table.records[500].Code, "SP500");
    EXPECT_EQ(table.records[500].SpellName, "Name 500");

    EXPECT_FALSE(LoadSpellCodeTable(write("502.tv", records(502, "SP", 13)), table));
    EXPECT_EQ(table.records.size(), 501u);
}

TEST_F(CodeTables, SpellLevelCodeIsTheSecondFieldMinusOne) {
    SpellCodeTable table;
    ASSERT_TRUE(LoadSpellCodeTable(
        write("bg2spells.tv", "\"SPWI304\",13,\"Fireball\"\n\"SPPR101\",1,\"Bless\"\n"), table));
    ASSERT_EQ(table.records.size(), 2u);
    // The file says 13 and 1, the table holds 12 and 0. Code that needs the number of the file has
    // to add the one again.
    EXPECT_EQ(table.records[0].LevelCode, 12);
    EXPECT_EQ(table.records[1].LevelCode, 0);
    EXPECT_EQ(table.records[1].SpellName, "Bless");
}

TEST_F(CodeTables, ARecordCutShortFailsAndTheRecordsBeforeItStay) {
    const std::string whole = "\"SW1H04\",0,\"Long Sword\"\r\n";
    // The cuts fall after the code, after each comma, after the number, and inside either quoted
    // text. None of them may leave a half-filled second record.
    for (const std::string cut : {"\"AX1H01\"", "\"AX1H01\",", "\"AX1H01\",0", "\"AX1H01\",0,",
                                  "\"AX1H01\",0,\"Battle Ax", "\"AX1H01"}) {
        SCOPED_TRACE(cut);
        ItemCodeTable items;
        EXPECT_FALSE(LoadItemCodeTable(write("items.tv", whole + cut), items));
        ASSERT_EQ(items.records.size(), 1u);
        EXPECT_EQ(FindItemDescription(items, "SW1H04"), "Long Sword");
        EXPECT_EQ(FindItemDescription(items, "AX1H01"), kNoItemDescription);

        SpellCodeTable spells;
        EXPECT_FALSE(LoadSpellCodeTable(write("spells.tv", whole + cut), spells));
        EXPECT_EQ(spells.records.size(), 1u);
    }
}

TEST_F(CodeTables, FieldsNotOfTheirFormFail) {
    // In turn: a number that is none, a code and a name without quotes, two numbers in one field,
    // a number too large, text behind a closing quote, and semicolons for commas.
    for (const std::string bad : {"\"A\",x,\"B\"", "A,0,\"B\"", "\"A\",0,B", "\"A\",0 1,\"B\"",
                                  "\"A\",40000,\"B\"", "\"A\",0,\"B\"x", "\"A\";0;\"B\""}) {
        ItemCodeTable table;
        EXPECT_FALSE(LoadItemCodeTable(write("items.tv", bad), table)) << bad;
        EXPECT_TRUE(table.records.empty()) << bad;
    }
}

TEST_F(CodeTables, FieldsMaySpreadOverLinesHoldCommasAndFollowSpaces) {
    ItemCodeTable table;
    // A line end separates fields just as a comma does, so POTN08 takes three lines for one
    // record. Blanks around fields and empty lines are skipped, a comma inside quotes belongs to
    // the text, and the last record needs no line end.
    ASSERT_TRUE(LoadItemCodeTable(write("bg2items.tv", "  \"BLUN23\",  0,\t\"Bone Club +2, +3 "
                                                       "vs. undead\"\n"
                                                       "\"POTN08\"\n2\n\"Potion of Healing\"\r\n"
                                                       "\"WAND05\" , -1 , \"Wand of Fire\" \n"
                                                       "\n"
                                                       "\"RING01\",0,\"Ring of Protection\""),
                                  table));
    ASSERT_EQ(table.records.size(), 4u);
    EXPECT_EQ(table.records[0].Code, "BLUN23");
    EXPECT_EQ(table.records[0].Description, "Bone Club +2, +3 vs. undead");
    EXPECT_EQ(table.records[1].Kind, 2);
    EXPECT_EQ(table.records[1].Description, "Potion of Healing");
    EXPECT_EQ(table.records[2].Kind, -1);
    EXPECT_EQ(table.records[2].Description, "Wand of Fire");
    EXPECT_EQ(FindItemDescription(table, "RING01"), "Ring of Protection");
}

TEST_F(CodeTables, TheFirstOfTwoRecordsWithOneCodeWinsAndLetterCaseCounts) {
    ItemCodeTable table;
    ASSERT_TRUE(LoadItemCodeTable(
        write("bg2items.tv", "\"MISC01\",0,\"First\"\n\"MISC01\",0,\"Second\"\n"), table));
    EXPECT_EQ(FindItemDescription(table, "MISC01"), "First");
    // The fallback text is written out here instead of using kNoItemDescription, so that a change
    // of its wording is noticed.
    EXPECT_EQ(FindItemDescription(table, "misc01"), "Manual Entry - No Description --->");
    EXPECT_EQ(FindItemDescription(table, "MISC0"), kNoItemDescription);
    EXPECT_EQ(FindItemDescription(table, ""), kNoItemDescription);
}

TEST_F(CodeTables, TextsAreReadAsWindows1252) {
    ItemCodeTable table;
    // Byte 0x96 is what tells Windows-1252 from Latin-1: it is an en dash in the first and a
    // control character in the second. Each hex escape is followed by a quote or a space, since a
    // further hex digit would be read as part of it.
    ASSERT_TRUE(
        LoadItemCodeTable(write("bg2items.tv", "\"SW1H\xC9\",0,\"Ninjat\xF4 \x96 +3\"\n"), table));
    ASSERT_EQ(table.records.size(), 1u);
    EXPECT_EQ(table.records[0].Code, "SW1H\u00C9");
    EXPECT_EQ(table.records[0].Description, "Ninjat\u00F4 \u2013 +3");
}

TEST_F(CodeTables, AMissingOrUnreadableFileFails) {
    ItemCodeTable items;
    EXPECT_FALSE(LoadItemCodeTable(folder_ / "bg2items.tv", items));
    EXPECT_TRUE(items.records.empty());
    SpellCodeTable spells;
    EXPECT_FALSE(LoadSpellCodeTable(folder_ / "bg2spells.tv", spells));
    // A folder of that name exists but cannot be read as a file, so a check for existence alone
    // would let it through.
    fs::create_directory(folder_ / "bg2spells.tv");
    EXPECT_FALSE(LoadSpellCodeTable(folder_ / "bg2spells.tv", spells));
    EXPECT_TRUE(spells.records.empty());
}

TEST_F(CodeTables, ProficiencyLimitsAreReadByClassAndStat) {
    ProficiencyLimits limits;
    EXPECT_TRUE(LoadProficiencyLimits(write("bg2profs.tv", "\"12\",90,\"2\"\r\n\"2\",90,\"5\"\r\n"),
                                      limits));
    EXPECT_EQ(limits.limitFor(12, 90), 2);
    EXPECT_EQ(limits.limitFor(2, 90), 5);
    // A pair without a row gives no value at all, which differs from a limit of 0.
    EXPECT_EQ(limits.limitFor(1, 90), std::nullopt);
    EXPECT_FALSE(LoadProficiencyLimits(write("bad.tv", "\"x\",90,\"2\"\n"), limits));
    // The row has the right form, but nine stars are out of range.
    EXPECT_FALSE(LoadProficiencyLimits(write("high.tv", "\"2\",90,\"9\"\n"), limits));
    EXPECT_FALSE(LoadProficiencyLimits(folder_ / "missing.tv", limits));
}

TEST(ShippedDataFiles, TheProficiencyLimitsAreThoseOfTheUnmoddedGame) {
    ProficiencyLimits limits;
    ASSERT_TRUE(LoadProficiencyLimits(TAVRIN_SOURCE_DIR "/data/bg2profs.tv", limits));
    // The grid has no gaps, 20 classes by 27 stats making 540 entries, so a skill closed to a
    // class is stored as 0 and not left out.
    EXPECT_EQ(limits.stars.size(), 20u * 27u); // classes 1 to 20, stats 89 to 115
    EXPECT_EQ(limits.limitFor(2, 90), 5);      // a fighter reaches grand mastery
    EXPECT_EQ(limits.limitFor(12, 90), 2);     // a ranger specialisation
    EXPECT_EQ(limits.limitFor(12, 114), 3);    // and three stars in two-weapon style
    EXPECT_EQ(limits.limitFor(1, 90), 0);      // a mage no long sword
    EXPECT_EQ(limits.limitFor(1, 96), 1);      // but a dagger
    EXPECT_EQ(limits.limitFor(19, 96), 1);     // as the sorcerer
    EXPECT_EQ(limits.limitFor(2, 108), 0);     // blackjack has no row in the game's table
}

TEST(ShippedDataFiles, TheItemFileLoadsWithRealItems) {
    ItemCodeTable table;
    ASSERT_TRUE(LoadItemCodeTable(TAVRIN_SOURCE_DIR "/data/bg2items.tv", table));
    EXPECT_GT(table.records.size(), 1000u);
    EXPECT_LE(table.records.size(), 5001u);
    EXPECT_EQ(FindItemDescription(table, "SW1H04"), "Long Sword");
    EXPECT_EQ(FindItemDescription(table, "BLUN23"), "Bone Club +2, +3 vs. undead");
    for (const ItemCode& item : table.records) {
        // The loader accepts other numbers as well, such as -1, so the range used by the shipped
        // items is checked here.
        EXPECT_TRUE(item.Kind >= 0 && item.Kind <= 2) << item.Code;
        EXPECT_TRUE(!item.Code.empty() && item.Code.size() <= 8) << item.Code;
    }
}

TEST(ShippedDataFiles, TheSpellFileLoadsWithPriestAndWizardSpellsFirst) {
    SpellCodeTable table;
    ASSERT_TRUE(LoadSpellCodeTable(TAVRIN_SOURCE_DIR "/data/bg2spells.tv", table));
    ASSERT_GT(table.records.size(), 300u);
    EXPECT_LE(table.records.size(), 501u);
    bool pastPriestAndWizard = false;
    for (const SpellCode& spell : table.records) {
        const bool priestOrWizard =
            spell.Code.starts_with("SPPR") || spell.Code.starts_with("SPWI");
        // Once set, the flag stays set, so a single SPPR or SPWI code behind some other spell
        // fails the test.
        if (!priestOrWizard)
            pastPriestAndWizard = true;
        EXPECT_FALSE(pastPriestAndWizard && priestOrWizard) << spell.Code;
        // Adding the one back gives the number of the file, whose tens are the type and whose
        // units are the level: 12 becomes 13, type 1 (wizard) and level 3.
        const int type = (spell.LevelCode + 1) / 10;
        const int level = (spell.LevelCode + 1) % 10;
        EXPECT_EQ(type, spell.Code.starts_with("SPPR")   ? 0
                        : spell.Code.starts_with("SPWI") ? 1
                                                         : 2)
            << spell.Code;
        EXPECT_TRUE(level >= 1 && level <= 9) << spell.Code;
    }
    const auto fireball = std::find_if(table.records.begin(), table.records.end(),
                                       [](const SpellCode& s) { return s.Code == "SPWI304"; });
    // The iterator is dereferenced next, so the test must stop if the spell was not found.
    ASSERT_NE(fireball, table.records.end());
    EXPECT_EQ(fireball->SpellName, "Fireball");
    EXPECT_EQ(fireball->LevelCode, 12);
}

} // namespace
} // namespace tavrin
