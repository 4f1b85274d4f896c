/*
 * Checks the coded lists that translate between the number in a character record, the entry in a
 * list and the text in its box. entryForCode() and shownText() lead from the record to the screen,
 * codeForEntry() and codeForText() lead back, and the main rule is that a value nobody touched is
 * stored unchanged. Fixed samples cover the irregular codes, and loops cover every byte value. The
 * last tests pin down the section names and the inventory rows.
 */
#include "tables/value_tables.h"

#include <array>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The lists whose codes must survive the way to the box and back. Specialty cannot be among them:
// two of its entries store 16384, so its codes would not be distinct.
constexpr std::array kEditableLists = {
    CodedList::Alignment, CodedList::RacialEnemy, CodedList::Gender,     CodedList::EnemyAlly,
    CodedList::Class,     CodedList::Race,        CodedList::Proficiency};

// What taking the box back stores when nobody touched it.
std::optional<int> capturedCode(CodedList list, int code) {
    // A code with an entry goes back by position and any other by its text. Class 21 has no entry,
    // is shown as "21" and is read back as 21.
    if (const auto entry = entryForCode(list, code))
        return codeForEntry(list, *entry);
    return codeForText(list, shownText(list, code));
}

TEST(ValueTables, ListsHoldTheirEntriesInOrder) {
    struct Case {
        CodedList list;
        std::size_t count;
        int position;
        std::string_view text;
    };
    const Case cases[] = {
        {CodedList::Attacks, 11, 7, "1-1/2"},
        {CodedList::Alignment, 15, 10, "MASK_GENEUTRAL"},
        {CodedList::Fallen, 2, 1, "True"},
        {CodedList::Specialty, 10, 0, "Non-Specialized"},
        {CodedList::RacialEnemy, 27, 14, "Lycanthrope"},
        {CodedList::Gender, 9, 3, "Niether"},
        {CodedList::EnemyAlly, 13, 12, "ENEMY"},
        {CodedList::Class, 133, 34, "GHOUL_REVEANT"},
        {CodedList::Class, 133, 69, "OCRE_JELLY"},
        {CodedList::Class, 133, 132, "Monk"},
        {CodedList::Race, 76, 52, "SHADOW"},
        {CodedList::Race, 76, 69, "SHADOW"},
        {CodedList::Race, 76, 75, "DEMILICH"},
        {CodedList::Proficiency, 6, 5, "5"},
    };
    for (const Case& c : cases) {
        const auto entries = entriesOf(c.list);
        // Has to stop the test, because the position is used as an index right after it. Positions
        // count from 0.
        ASSERT_EQ(entries.size(), c.count) << c.text;
        // The texts are compared exactly as the list holds them, unusual spellings included.
        // SHADOW really occurs twice among the races, at 52 and 69.
        EXPECT_EQ(entries[static_cast<std::size_t>(c.position)], c.text);
    }
}

TEST(ValueTables, CodesAndEntriesOfTheEdgeCases) {
    struct Case {
        CodedList list;
        int code;
        std::optional<int> entry;
        std::string_view shown;
    };
    const Case cases[] = {
        {CodedList::Class, 201, 79, "LONG_SWORD"},
        {CodedList::Class, 202, 80, "LONG_BOW"},
        {CodedList::Class, 255, 78, "NO_CLASS"},
        {CodedList::Class, 19, 131, "Sorcerer"},
        {CodedList::Class, 21, std::nullopt, "21"},
        {CodedList::Class, 0, std::nullopt, ""},
        {CodedList::Race, 114, std::nullopt, "114"},
        {CodedList::Race, 149, 69, "SHADOW"},
        {CodedList::Race, 132, 52, "SHADOW"},
        {CodedList::Race, 0, std::nullopt, ""},
        {CodedList::Gender, 6, std::nullopt, "6"},
        {CodedList::Gender, 9, std::nullopt, "9"},
        {CodedList::Gender, 0, std::nullopt, ""},
        {CodedList::Gender, 4, 3, "Niether"},
        {CodedList::Alignment, 0, std::nullopt, "0"},
        {CodedList::Alignment, 0x33, 8, "Chaotic Evil"},
        {CodedList::EnemyAlly, 0, std::nullopt, "0"},
        {CodedList::EnemyAlly, 199, 10, "NOTEVIL"},
        {CodedList::RacialEnemy, 0, std::nullopt, "0"},
        {CodedList::RacialEnemy, 123, 0, "Beholder"},
        {CodedList::Proficiency, 6, std::nullopt, "6"},
        {CodedList::Proficiency, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " shown as '" << c.shown << "'");
        EXPECT_EQ(entryForCode(c.list, c.code), c.entry);
        EXPECT_EQ(shownText(c.list, c.code), c.shown);
        // Race 132 and race 149 both show SHADOW, so the text alone could not tell them apart.
        // They come back correctly because capturedCode() asks for the entry first.
        EXPECT_EQ(capturedCode(c.list, c.code), c.code);
    }
}

TEST(ValueTables, SharedClassCodesShowTheFirstEntry) {
    const auto entries = entriesOf(CodedList::Class);
    EXPECT_EQ(entries[121], "YUANTI");
    EXPECT_EQ(entries[122], "MAGE_ALL");
    // YUANTI stores 201, the code that LONG_SWORD at position 79 stores too, and MAGE_ALL shares
    // 202 with LONG_BOW at 80. Reading goes to the earlier entry.
    EXPECT_EQ(codeForEntry(CodedList::Class, 121), 201);
    EXPECT_EQ(codeForEntry(CodedList::Class, 122), 202);
    // Choosing "YUANTI" and reading the record again shows "LONG_SWORD".
    EXPECT_EQ(entryForCode(CodedList::Class, codeForEntry(CodedList::Class, 121)), 79);
    EXPECT_EQ(entryForCode(CodedList::Class, codeForEntry(CodedList::Class, 122)), 80);
}

TEST(ValueTables, ClassAndRaceFollowTheirRulesForEveryCode) {
    // States the class rule on its own, as ranges, so that the table is checked against something
    // other than itself. Positions 121 and 122 are never a result.
    const auto classEntry = [](int code) -> std::optional<int> {
        if (code >= 1 && code <= 18)
            return code - 1;
        if (code >= 101 && code <= 160)
            return code - 83;
        if (code == 255)
            return 78;
        // The tests for 201 and 202 have to come before the range 161 to 210, which contains both
        // and would give 121 and 122.
        if (code == 201)
            return 79;
        if (code == 202)
            return 80;
        if (code >= 161 && code <= 210)
            return code - 80;
        if (code == 19 || code == 20)
            return code + 112;
        return std::nullopt;
    };
    // The race ranges fill positions 0 to 75 without a gap, though not in code order: 122 gives
    // 26, 255 gives 27, 201 gives 28 and 123 gives 43. Code 114 lies between two ranges and has no
    // entry.
    const auto raceEntry = [](int code) -> std::optional<int> {
        if (code >= 1 && code <= 6)
            return code - 1;
        if (code >= 101 && code <= 113)
            return code - 95;
        if (code >= 115 && code <= 122)
            return code - 96;
        if (code >= 123 && code <= 155)
            return code - 80;
        if (code == 255)
            return 27;
        if (code >= 201 && code <= 215)
            return code - 173;
        return std::nullopt;
    };
    for (int code = 0; code <= 255; ++code) {
        EXPECT_EQ(entryForCode(CodedList::Class, code), classEntry(code)) << code;
        EXPECT_EQ(entryForCode(CodedList::Race, code), raceEntry(code)) << code;
    }
}

// Opening and saving a record must not alter a code that its list does not know. Such codes travel
// as a number in the box, or as an empty box for a zero in some lists.
TEST(ValueTables, EveryByteCodeOfAnEditableListIsKeptWhenSavedUntouched) {
    for (CodedList list : kEditableLists)
        for (int code = 0; code <= 255; ++code)
            EXPECT_EQ(capturedCode(list, code), code)
                << "list " << static_cast<int>(list) << " code " << code;
}

TEST(ValueTables, EveryEntryStoresADistinctCodeExceptTheSharedOnes) {
    for (CodedList list : kEditableLists) {
        std::set<int> codes;
        const auto count = static_cast<int>(entriesOf(list).size());
        for (int position = 0; position < count; ++position)
            codes.insert(codeForEntry(list, position));
        // Class has 133 entries but 131 different codes, because 201 and 202 are each stored by
        // two entries.
        const std::size_t shared = list == CodedList::Class ? 2 : 0;
        EXPECT_EQ(codes.size() + shared, entriesOf(list).size()) << static_cast<int>(list);
    }
}

TEST(ValueTables, GenderStoresTheGameCodesForItsLastFourEntries) {
    for (int position = 0; position < 9; ++position)
        EXPECT_EQ(codeForEntry(CodedList::Gender, position), position + 1);
    // Storing and reading do not mirror each other here. The entry at position 5 stores 6, but a
    // record holding 6 finds no entry and shows the number.
    for (int code = 6; code <= 9; ++code)
        EXPECT_EQ(entryForCode(CodedList::Gender, code), std::nullopt);
}

TEST(ValueTables, SpecialtyShowsNonSpecializedForCodesOutsideTheTable) {
    // Only exact values count: 63 is just below the first code, and 12345 lies between two codes
    // without being either.
    for (int code : {0, 12345, 1, 63, -1})
        EXPECT_EQ(entryForCode(CodedList::Specialty, code), std::nullopt) << code;
    // 16384 belongs to positions 0 and 9, and reading it gives 9. A choice of the first entry
    // therefore comes back as the last.
    EXPECT_EQ(entryForCode(CodedList::Specialty, 16384), 9);
    EXPECT_EQ(entryForCode(CodedList::Specialty, 64), 1);
    EXPECT_EQ(entryForCode(CodedList::Specialty, 8192), 8);
    // From position 1 on, each code is twice the one before it, from 64 up to 16384. Position 0
    // stands outside this row.
    const int stored[] = {16384, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384};
    for (int position = 0; position < 10; ++position)
        EXPECT_EQ(codeForEntry(CodedList::Specialty, position), stored[position]);
}

TEST(ValueTables, AttacksAndProficienciesStoreTheirPosition) {
    for (int code = 0; code <= 10; ++code) {
        EXPECT_EQ(entryForCode(CodedList::Attacks, code), code);
        EXPECT_EQ(codeForEntry(CodedList::Attacks, code), code);
    }
    // The list has 11 entries, at positions 0 to 10, so 11 is the first number of attacks without
    // one.
    EXPECT_EQ(entryForCode(CodedList::Attacks, 11), std::nullopt);
    EXPECT_EQ(entryForCode(CodedList::Proficiency, 5), 5);
    EXPECT_EQ(codeForEntry(CodedList::Proficiency, 3), 3);
}

// An empty result means that the text is refused, which differs from a valid 0. Class takes an
// exact entry or a whole number from 0 to 255, with blanks around it ignored. RacialEnemy is more
// lenient: it reads leading digits and drops the rest, so "12abc" gives 12 and "abc" gives 0.
// Entries are looked up before that, or "Umber Hulk" would give 0 instead of 130.
TEST(ValueTables, TypedTextGivesACodeOnlyWhenItIsAnEntryOrAByte) {
    struct Case {
        CodedList list;
        std::string_view text;
        std::optional<int> code;
    };
    const Case cases[] = {
        {CodedList::Class, "", 0},
        {CodedList::Class, "   ", 0},
        {CodedList::Class, " 21 ", 21},
        {CodedList::Class, "007", 7},
        {CodedList::Class, "255", 255},
        {CodedList::Class, "256", std::nullopt},
        {CodedList::Class, "-1", std::nullopt},
        {CodedList::Class, "2.5", std::nullopt},
        {CodedList::Class, "21x", std::nullopt},
        {CodedList::Class, "Wizard", std::nullopt},
        {CodedList::Class, "YUANTI", 201},
        {CodedList::Class, "yuanti", std::nullopt},
        {CodedList::Gender, "Summoned Demon", 9},
        {CodedList::Alignment, "True Neutral", 34},
        {CodedList::EnemyAlly, "ENEMY ", 255},
        {CodedList::Proficiency, "5", 5},
        {CodedList::Proficiency, "200", 200},
        {CodedList::Proficiency, "five", std::nullopt},
        {CodedList::RacialEnemy, "12abc", 12},
        {CodedList::RacialEnemy, "  146 dragons", 146},
        {CodedList::RacialEnemy, "abc", 0},
        {CodedList::RacialEnemy, "", 0},
        {CodedList::RacialEnemy, "300", std::nullopt},
        {CodedList::RacialEnemy, "-5", std::nullopt},
        {CodedList::RacialEnemy, "Umber Hulk", 130},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeForText(c.list, c.text), c.code)
            << "'" << c.text << "' in list " << static_cast<int>(c.list);
}

TEST(ValueTables, OnlyClassRaceAndGenderShowZeroAsAnEmptyBox) {
    // These three lists show a zero as an empty box, while the others show "0". Both forms are
    // read back as 0.
    for (CodedList list : kEditableLists)
        EXPECT_EQ(showsZeroAsEmpty(list),
                  list == CodedList::Class || list == CodedList::Race || list == CodedList::Gender)
            << static_cast<int>(list);
}

TEST(ValueTables, SectionsEndWithAnEmptyEntry) {
    const auto sections = sectionNames();
    ASSERT_EQ(sections.size(), 13u);
    EXPECT_EQ(sections[0], "Attributes");
    EXPECT_EQ(sections[2], "Weapon Proficiencies");
    EXPECT_EQ(sections[3], "BG2 Weapon Proficiencies");
    EXPECT_EQ(sections[4], "(Base) Saving Throws");
    EXPECT_EQ(sections[8], "Inventory Editing");
    EXPECT_EQ(sections[9], "Spells");
    EXPECT_EQ(sections[10], "Ravenhold Launcher");
    EXPECT_EQ(sections[11], "Changes");
    // The empty name is an entry of its own and counts towards the 13, so code that walks the
    // sections has to expect it.
    EXPECT_EQ(sections[12], "");
}

TEST(ValueTables, SlotRowsAreThirtyEightWithTwoSeparators) {
    const auto rows = slotRows();
    ASSERT_EQ(rows.size(), 38u);
    std::set<std::string_view> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Indexes 16 and 37 are rows 17 and 38 in the messages. The second separator is the last
        // row, with no slot behind it.
        const bool separator = i == 16 || i == 37;
        EXPECT_EQ(rows[i].text == "---", separator) << "row " << i + 1;
        EXPECT_EQ(rows[i].key.empty(), separator) << "row " << i + 1;
        if (!separator)
            keys.insert(rows[i].key);
    }
    // 38 rows less two separators leave 36 keys. A smaller set would mean that two slots share a
    // key.
    EXPECT_EQ(keys.size(), 36u);
    EXPECT_EQ(rows[0].key, "HELM");
    EXPECT_EQ(rows[0].text, "Helm");
    EXPECT_EQ(rows[17].key, "CLCK");
    EXPECT_EQ(rows[17].text, "Cloak");
    // The number in the key and the one in the text differ, so neither can be worked out from the
    // other.
    EXPECT_EQ(rows[36].key, "BOOK14");
    EXPECT_EQ(rows[36].text, "Backpack 16");
}

} // namespace
} // namespace tavrin
