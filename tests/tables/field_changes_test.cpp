#include "tables/field_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

// A record whose sections can be edited: every slot empty, no spells, no effects.
CharacterRecord editableRecord() {
    CharacterRecord record;
    record.Name = "Kaelis";
    record.Gold = 1260;
    record.ClassCode = 12; // Ranger
    record.Sections.problem.clear();
    record.Sections.slotTable.raw = std::string(kItemSlotTableSize, '\xFF');
    return record;
}

std::vector<std::string> shown(const std::vector<FieldChange>& changes) {
    std::vector<std::string> lines;
    for (const FieldChange& change : changes)
        lines.push_back(change.key + "|" + change.label + "|" + change.before + "|" + change.after);
    return lines;
}

TEST(FieldChanges, NamesEachChangedValueAsThePanelsShowIt) {
    const CharacterRecord before = editableRecord();
    CharacterRecord after = before;
    after.Name = "Kaelis the Bold";
    after.Gold = 500;
    after.Resistances[0] = -50;
    after.ClassCode = 2; // Fighter
    EXPECT_EQ(
        shown(fieldChanges(before, after)),
        (std::vector<std::string>{"Name|Name|Kaelis|Kaelis the Bold", "Gold|Gold Pieces|1260|500",
                                  "Resistances[0]|Fire|0|-50", "ClassCode|Class|Ranger|Fighter"}));
    EXPECT_TRUE(fieldChanges(before, before).empty());
}

// A proficiency, an item and a known spell are listed, and each taken back alone.
TEST(FieldChanges, ListsTheSectionsAndTakesEachChangeBackAlone) {
    const CharacterRecord before = editableRecord();
    CharacterRecord after = before;
    after.Sections.setProficiency(90, 3);
    ASSERT_TRUE(after.Sections.addItem(19, "POTN08"));
    after.Sections.addKnownSpell("SPWI110", SpellType::Wizard, 1);
    const std::vector<FieldChange> changes = fieldChanges(before, after);
    EXPECT_EQ(shown(changes), (std::vector<std::string>{
                                  "BG2Proficiency[90]|Long Sword|0|3",
                                  "Items[19]|Item slot 19||POTN08",
                                  "KnownSpells|Known spell||SPWI110 (wizard 1)",
                              }));
    for (const FieldChange& change : changes) {
        SCOPED_TRACE(change.key);
        const CharacterRecord back = withChangeTakenBack(after, before, change);
        const std::vector<FieldChange> left = fieldChanges(before, back);
        EXPECT_EQ(left.size(), changes.size() - 1);
        for (const FieldChange& other : left)
            EXPECT_NE(other.key, change.key);
    }
    // Removals taken back: the item and the spell come back as they were.
    const std::vector<FieldChange> removals = fieldChanges(after, before);
    ASSERT_EQ(removals.size(), 3u);
    for (const FieldChange& change : removals) {
        SCOPED_TRACE(change.key);
        const CharacterRecord back = withChangeTakenBack(before, after, change);
        for (const FieldChange& other : fieldChanges(after, back))
            EXPECT_NE(other.key, change.key);
    }
    const CharacterRecord item = withChangeTakenBack(before, after, removals[1]);
    EXPECT_EQ(item.Sections.items.at(0), after.Sections.items.at(0));
}

} // namespace
} // namespace tavrin
