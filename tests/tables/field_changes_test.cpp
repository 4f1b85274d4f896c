/*
 * Checks how two character records are compared and how single differences are undone.
 * fieldChanges() turns a pair of records into a list of changes with key, label, old text and new
 * text, and withChangeTakenBack() uses one of these changes to return a corrected copy. The tests
 * edit a copy of a prepared record, compare the list with expected rows, then undo changes and
 * compare again. Two builders supply the records: a nearly empty one, and a spellcaster whose
 * section entries stand at indexes that the cases rely on.
 */
#include "tables/field_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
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
    // Bytes of 0xFF fill the whole table, including the selected weapon and its ability behind the
    // slots. spellcaster() gives these two real values.
    record.Sections.slotTable.raw = std::string(kItemSlotTableSize, '\xFF');
    return record;
}

// Joins the four parts of a change with bars, so that a failed comparison prints readable rows. An
// added entry has nothing between the second and third bar, as in "Items[19]|Quick 2||POTN08", and
// a removed one ends with a bar.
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
    // A record compared with itself has to give an empty list, not rows with equal sides.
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
    // No naming functions are passed here, so the item and the spell appear by their codes.
    EXPECT_EQ(shown(changes), (std::vector<std::string>{
                                  "BG2Proficiency[90]|Long Sword|0|3",
                                  "Items[19]|Quick 2||POTN08",
                                  "KnownSpells|Known spell||SPWI110 (wizard 1)",
                              }));
    for (const FieldChange& change : changes) {
        SCOPED_TRACE(change.key);
        // The first record is the one to correct and the second holds the state to return to. Both
        // stay as they are, so every round starts again from the full set of changes.
        const CharacterRecord back = withChangeTakenBack(after, before, change);
        const std::vector<FieldChange> left = fieldChanges(before, back);
        // Exactly one change has to go. A smaller count would mean that undoing one change had
        // touched another.
        EXPECT_EQ(left.size(), changes.size() - 1);
        for (const FieldChange& other : left)
            EXPECT_NE(other.key, change.key);
    }
    // Removals taken back: the item and the spell come back as they were.
    const std::vector<FieldChange> removals = fieldChanges(after, before);
    // Swapping the two records turns the additions into removals, in the same order: proficiency,
    // item, spell. The item is therefore removals[1] further down.
    ASSERT_EQ(removals.size(), 3u);
    for (const FieldChange& change : removals) {
        SCOPED_TRACE(change.key);
        const CharacterRecord back = withChangeTakenBack(before, after, change);
        for (const FieldChange& other : fieldChanges(after, back))
            EXPECT_NE(other.key, change.key);
    }
    const CharacterRecord item = withChangeTakenBack(before, after, removals[1]);
    // Compares the whole entry and not just its code, so the item has to return with all its other
    // data.
    EXPECT_EQ(item.Sections.items.at(0), after.Sections.items.at(0));
}

// An EFF V1 entry of 48 bytes as a creature holds it.
SectionEntry effectV1(int opcode, std::int64_t parameter1, std::int64_t parameter2,
                      std::string_view resource = "") {
    // Fields not set below stay zero, which is why the expected rows read "power 0" and "duration
    // 0".
    SectionEntry e{std::string(kEffectV1Size, '\0')};
    e.setNumber(0x00, 2, opcode);
    e.setNumber(0x02, 1, 1); // target: the creature itself
    e.setNumber(0x04, 4, parameter1);
    e.setNumber(0x08, 4, parameter2);
    e.setNumber(0x0C, 1, 9); // timing: for good
    e.setCode(resource, 0x14);
    return e;
}

// A priest and wizard with known and memorised spells in the game's order, a proficiency
// between two other effects.
CharacterRecord spellcaster() {
    CharacterRecord record = editableRecord();
    CreatureSections& s = record.Sections;
    // Known and memorised spells are put in different orders on purpose: Cure Light Wounds is
    // known spell 1 but memorised spell 0. The cases below address both lists by index, so a new
    // spell here shifts their numbers.
    s.addKnownSpell("SPPR101", SpellType::Priest, 1);
    s.addKnownSpell("SPPR103", SpellType::Priest, 1);
    s.addKnownSpell("SPPR202", SpellType::Priest, 2);
    s.addKnownSpell("SPWI112", SpellType::Wizard, 1);
    for (const auto& [type, level] :
         {std::pair{SpellType::Priest, 1}, {SpellType::Priest, 2}, {SpellType::Wizard, 1}}) {
        // memorizationFor() returns an index and adds the level if the creature has none yet. The
        // reference is taken anew for each level, since adding one may move the entries.
        SectionEntry& info = s.memorization[s.memorizationFor(type, level)];
        info.setNumber(entry::MemoSlots, 2, 2);
        info.setNumber(entry::MemoSlotsAfterEffects, 2, 2);
    }
    s.addMemorizedSpell("SPPR103", SpellType::Priest, 1);
    s.addMemorizedSpell("SPPR101", SpellType::Priest, 1);
    s.addMemorizedSpell("SPPR202", SpellType::Priest, 2);
    s.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
    s.memorized[1].setNumber(entry::MemorizedFlags, 4, 0); // Bless cast: no longer memorised
    // Levels without spells: one starting where the wizard's first level starts, as the game
    // numbers them, and one at the end.
    s.memorization.insert(s.memorization.begin() + 2, s.memorization[0]);
    s.memorization[2].setNumber(entry::MemoLevel, 2, 2);
    // Three priest spells come first, so 3 is also the index of the wizard's Magic Missile. With a
    // count of 0 this level shares the start but owns no spell.
    s.memorization[2].setNumber(entry::MemoFirst, 4, 3);
    s.memorization[2].setNumber(entry::MemoCount, 4, 0);
    // Called only for its effect of adding the level; the returned index is not needed.
    s.memorizationFor(SpellType::Innate, 1);
    // The order of the next three calls fixes the indexes: opcode 101 is effect 0, the proficiency
    // is effect 1 and opcode 0 is effect 2. The proficiency is stored among the effects but listed
    // under its own key.
    s.effects.push_back(effectV1(101, 0, 5, "SPWI112"));
    s.setProficiency(90, 2);
    s.effects.push_back(effectV1(0, 2, 0));
    s.slotTable.setNumber(2 * kItemSlotCount, 2, 9); // the first weapon slot, ability 0
    s.slotTable.setNumber(2 * kItemSlotCount + 2, 2, 0);
    return record;
}

// The first function names items and the second names spells. An empty answer makes the list fall
// back to the code, as in "SPWI301 (wizard 3)".
const CodeNaming kNames{
    [](std::string_view code) { return code == "POTN08" ? "Potion of Healing" : ""; },
    [](std::string_view code) {
        // The std::less<> comparison lets find() take the string_view directly, without building a
        // string for each lookup.
        static const std::map<std::string, std::string, std::less<>> names = {
            {"SPPR101", "Bless"}, {"SPPR103", "Cure Light Wounds"}, {"SPWI112", "Magic Missile"}};
        const auto found = names.find(code);
        return found == names.end() ? std::string() : found->second;
    }};

// Memorised spells and the other sections' entries by the names the lists give them, each
// change taken back alone, and all of them one after another back to the very bytes read.
TEST(FieldChanges, EntriesOfTheSectionsAreListedByNameAndComeBackByteForByte) {
    // One edit applied to the sections of a fresh spellcaster, and the rows it has to produce with
    // kNames.
    struct Case {
        const char* what;
        std::function<void(CreatureSections&)> edit;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"memorising Bless once more",
         [](CreatureSections& s) { s.addMemorizedSpell("SPPR101", SpellType::Priest, 1); },
         {"MemorizedSpells|Memorised spell||Bless (priest 1)"}},
        {"forgetting the first spell of a level others follow",
         [](CreatureSections& s) { s.removeMemorizedSpell(0); },
         {"MemorizedSpells|Memorised spell|Cure Light Wounds (priest 1)|"}},
        {"forgetting the wizard's one spell, between two empty levels",
         [](CreatureSections& s) { s.removeMemorizedSpell(3); },
         {"MemorizedSpells|Memorised spell|Magic Missile (wizard 1)|"}},
        {"forgetting the cast Bless",
         [](CreatureSections& s) { s.removeMemorizedSpell(1); },
         {"MemorizedSpells|Memorised spell|Bless (priest 1)|"}},
        {"memorising at a level the creature had no slots for",
         [](CreatureSections& s) { s.addMemorizedSpell("SPWI301", SpellType::Wizard, 3); },
         {"MemorizedSpells|Memorised spell||SPWI301 (wizard 3)"}},
        {"removing a known spell and its memorised copy",
         [](CreatureSections& s) {
             // Both calls mean Cure Light Wounds, which is entry 0 of the memorised spells and
             // entry 1 of the known ones.
             s.removeMemorizedSpell(0);
             s.removeKnownSpell(1);
         },
         {"KnownSpells|Known spell|Cure Light Wounds (priest 1)|",
          "MemorizedSpells|Memorised spell|Cure Light Wounds (priest 1)|"}},
        {"a proficiency down to no stars",
         [](CreatureSections& s) { s.setProficiency(90, 0); },
         {"BG2Proficiency[90]|Long Sword|2|0"}},
        {"a potion into a quick slot",
         [](CreatureSections& s) { s.addItem(19, "POTN08"); },
         {"Items[19]|Quick 2||Potion of Healing"}},
        {"an effect's parameter",
         [](CreatureSections& s) { s.effects[0].setNumber(0x08, 4, 6); },
         {"Effects[0]|Effect|opcode 101, target 1, power 0, parameters 0 and 5, timing 9, "
          "duration 0, resource SPWI112|opcode 101, target 1, power 0, parameters 0 and 6, "
          "timing 9, duration 0, resource SPWI112"}},
        {"an effect's bytes the text does not show",
         [](CreatureSections& s) { s.effects[2].setNumber(0x24, 4, 3); },
         {"Effects[2]|Effect|opcode 0, target 1, power 0, parameters 2 and 0, timing 9, "
          "duration 0, bytes from 36 differ|opcode 0, target 1, power 0, parameters 2 and 0, "
          "timing 9, duration 0, bytes from 36 differ"}},
        {"an effect removed from behind a proficiency, one added",
         [](CreatureSections& s) {
             // The new effect takes index 2, which the erased one has just left. The comparison
             // goes by index, so it shows one changed effect and not a removal and an addition.
             s.effects.erase(s.effects.begin() + 2);
             s.effects.push_back(effectV1(12, -4, 0));
         },
         {"Effects[2]|Effect|opcode 0, target 1, power 0, parameters 2 and 0, timing 9, "
          "duration 0|opcode 12, target 1, power 0, parameters -4 and 0, timing 9, duration 0"}},
        {"an effect removed",
         [](CreatureSections& s) { s.effects.erase(s.effects.begin()); },
         {"Effects[0]|Effect|opcode 101, target 1, power 0, parameters 0 and 5, timing 9, "
          "duration 0, resource SPWI112|"}},
        {"spell slots and the selected weapon",
         [](CreatureSections& s) {
             // Entry 1 is the second priest level. Only the number of slots after effects goes
             // from 2 to 3, but the row shows both numbers.
             s.memorization[1].setNumber(entry::MemoSlotsAfterEffects, 2, 3);
             s.slotTable.setNumber(2 * kItemSlotCount, 2, 10);
         },
         {"SpellSlots|Spell slots (priest 2)|2, 2 after effects|2, 3 after effects",
          "SelectedWeapon|Selected weapon|slot 9, ability 0|slot 10, ability 0"}},
    };
    const CharacterRecord before = spellcaster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterRecord after = before;
        c.edit(after.Sections);
        const auto changes = fieldChanges(before, after, ChangeScope::All, kNames);
        // Where the visible parts of an effect are equal, the row gives the offset of the
        // difference: the edit at 0x24 appears as "bytes from 36 differ".
        EXPECT_EQ(shown(changes), c.rows);
        for (const FieldChange& change : changes)
            EXPECT_EQ(
                fieldChanges(before, withChangeTakenBack(after, before, change), ChangeScope::All)
                    .size(),
                changes.size() - 1);
        // Taken back one by one, as the Changes section offers them afresh after each.
        CharacterRecord back = after;
        // The number of rounds is fixed by the expected rows, so a change that cannot be undone
        // fails the checks below instead of looping for ever.
        for (std::size_t taken = 0; taken < c.rows.size(); ++taken) {
            const auto left = fieldChanges(before, back, ChangeScope::All);
            ASSERT_FALSE(left.empty());
            // Working from the end of the list means that entries added last are removed first.
            // The list has to be made again each round, because undoing a change can alter the
            // indexes of the rest.
            back = withChangeTakenBack(back, before, left.back());
        }
        EXPECT_TRUE(fieldChanges(before, back, ChangeScope::All).empty());
        // An empty list alone is not enough, as no row mentions values such as MemoFirst. This
        // also compares what the list does not show.
        EXPECT_EQ(back.Sections, before.Sections);
    }
}

// What no panel edits stays out of the Changes section; diff (ChangeScope::All) lists it.
TEST(FieldChanges, TheSectionWithoutPanelsOnlyInTheWholeComparison) {
    const CharacterRecord before = spellcaster();
    CharacterRecord after = before;
    after.Sections.effects[0].setNumber(0x08, 4, 6);
    after.Sections.memorization[0].setNumber(entry::MemoSlots, 2, 4);
    // The default scope covers only what a panel edits, so neither the effect nor the spell slots
    // appear.
    EXPECT_TRUE(fieldChanges(before, after).empty());
    EXPECT_EQ(fieldChanges(before, after, ChangeScope::All).size(), 2u);
}

// A change of other records (a list shown before the record changed) takes nothing back.
TEST(FieldChanges, AChangeOfEntriesTheRecordsDoNotHoldChangesNothing) {
    const CharacterRecord before = spellcaster();
    CharacterRecord after = before;
    after.Sections.effects.push_back(effectV1(12, -4, 0));
    after.Sections.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
    const auto changes = fieldChanges(before, after, ChangeScope::All);
    // Without this count an empty list would let the loop below pass without checking anything.
    ASSERT_EQ(changes.size(), 2u);
    for (const FieldChange& change : changes)
        EXPECT_EQ(withChangeTakenBack(before, before, change), before) << change.key;
}

} // namespace
} // namespace tavrin
