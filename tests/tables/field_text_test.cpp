#include "tables/field_text.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The value as the player sees it, in the box, the list or a list of changes.
TEST(FieldText, ShowsEachValueAsItsBoxOrListDoes) {
    CharacterRecord record;
    record.Gold = 5000;
    record.Thac0 = -8;
    record.Resistances[4] = -50;
    record.AnimationId = 0xB000;
    record.ClassCode = 12;
    record.Gender = 2;
    record.RacialEnemy = 200; // no entry: its number
    record.Attacks = 3;
    record.Specialty = 0x4001; // a kit
    record.SmallPortrait = "HEROS";
    record.StateFlags = static_cast<std::int32_t>(0x80000001u);
    const struct {
        const char* field;
        int index;
        const char* text;
    } cases[] = {
        {"Gold", 0, "5000"},
        {"Thac0", 0, "-8"},
        {"Resistances", 4, "-50"},
        {"AnimationId", 0, "B000"},
        {"ClassCode", 0, "Ranger"},
        {"Gender", 0, "Female"},
        {"RacialEnemy", 0, "200"},
        {"Attacks", 0, "3"},
        {"Specialty", 0, "16385"},
        {"SmallPortrait", 0, "HEROS"},
        {"StateFlags", 0, "0x80000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(fieldText(*findField(c.field), record, c.index), c.text);
    }
    EXPECT_EQ(valueText(*findField("Alignment"), 0x11), "Lawful Good");
}

} // namespace
} // namespace tavrin
