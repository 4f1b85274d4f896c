/*
 * Pins down the animation table as a fixed list of 308 rows: sample rows by position, the form of
 * each code, and the order of the codes. The position of a row counts as much as its content. Each
 * test calls AnimationTable() for itself, so none depends on another.
 */
#include "tables/animation_table.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(AnimationTable, HoldsItsRowsInThePickersOrder) {
    const auto rows = AnimationTable();
    // Stops the test on a wrong count, because the last spot reads index 307 without a check of
    // its own.
    ASSERT_EQ(rows.size(), 308u);
    struct Row {
        std::size_t number; // from 1
        std::string_view code;
        std::string_view name;
    };
    const Row spots[] = {
        {1, "0000", "FIRE_RING"},         {84, "6000", "CLERIC_MALE_HUMAN"},
        {130, "6500", "MONK_MALE_HUMAN"}, {131, "6510", "MONK_FEMALE_HUMAN"},
        {132, "6400", "DRIZZT"},          {199, "7F0C", "KUO-TOA"},
        {237, "7F3A", "HULA_WIZARD"},     {308, "ED20", "IC_YUANTI3"},
    };
    for (const Row& spot : spots) {
        EXPECT_EQ(rows[spot.number - 1].code, spot.code) << "row " << spot.number;
        EXPECT_EQ(rows[spot.number - 1].name, spot.name) << "row " << spot.number;
    }
}

TEST(AnimationTable, CodesAreFourUpperCaseHexDigitsAndCodesAndNamesAreDistinct) {
    std::set<std::string_view> codes;
    std::set<std::string_view> names;
    for (const Animation& row : AnimationTable()) {
        EXPECT_EQ(row.code.size(), 4u) << row.code;
        EXPECT_TRUE(std::all_of(row.code.begin(), row.code.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        })) << row.code;
        EXPECT_FALSE(row.name.empty());
        codes.insert(row.code);
        names.insert(row.name);
    }
    EXPECT_EQ(codes.size(), 308u);
    EXPECT_EQ(names.size(), 308u);
}

TEST(AnimationTable, AscendsByCodeOnceTheMonkRowsMoveBehindTheirNeighbours) {
    const auto rows = AnimationTable();
    std::vector<std::string_view> codes;
    for (const Animation& row : rows)
        codes.push_back(row.code);
    EXPECT_FALSE(std::is_sorted(codes.begin(), codes.end()));
    // Rows 130 and 131 (the monks) belong after rows 132 to 138.
    std::rotate(codes.begin() + 129, codes.begin() + 131, codes.begin() + 138);
    // The rotation brings the seven codes at indexes 131 to 137 forward to 129 to 135 and leaves
    // the two monk codes at 136 and 137, so 6400 of row 132 now stands before 6500.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
}

} // namespace
} // namespace tavrin
