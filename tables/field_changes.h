#pragma once

#include "model/character_record.h"
#include "model/field_map.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// What a change is of: a field of the block, the name, or a part of the sections.
enum class ChangeOf {
    Field,
    Name,
    Proficiency,
    ItemSlot,
    KnownSpell,
    MemorizedSpell,
    SpellSlots,     // a memorisation info entry: the slots of a spell level
    SelectedWeapon, // the slot table's selected weapon and ability
    Effect,         // an effect other than a proficiency
};

// One value that differs between two records: which field element, and its text before and
// after as the player sees it (list entries, not codes).
struct FieldChange {
    const FieldInfo* field = nullptr; // for ChangeOf::Field
    // The element; the stat or the slot; an entry's place in `after`, -1 for one removed.
    int index = 0;
    ChangeOf of = ChangeOf::Field;
    std::string key;   // tavrin-cli's name: "Gold", "Resistances[3]", "Name"
    std::string label; // the panels' name: "Gold Pieces", "Fire", "Name"
    std::string before;
    std::string after;
    int originalIndex = -1; // an entry's place in `before`, -1 for one added
};

// A change's value in a line of text: an empty one (an entry added or removed, a name cleared)
// reads "(none)", so that the line never ends in nothing.
inline std::string_view valueText(std::string_view value) {
    return value.empty() ? std::string_view("(none)") : value;
}

enum class ChangeScope {
    Shown, // the values a panel shows (and the name)
    All,   // every value of the field table, the ones no panel shows too
};

// The names the lists give item and spell codes; an empty name, or no function, shows the code.
struct CodeNaming {
    std::function<std::string(std::string_view code)> item;
    std::function<std::string(std::string_view code)> spell;
};

// The changed values: the name, the fields in the order of the table, then the BG2
// proficiencies, the item slots, the known and the memorised spells, when both records'
// sections can be edited; with ChangeScope::All also the spell slots, the selected weapon and
// the other effects, which no panel edits.
std::vector<FieldChange> fieldChanges(const CharacterRecord& before, const CharacterRecord& after,
                                      ChangeScope scope = ChangeScope::Shown,
                                      const CodeNaming& names = {});

// The record with one change taken back: that value as `original` has it, the rest as `edited`.
// The change is one of fieldChanges(original, edited); an entry comes back byte for byte where
// it stood.
CharacterRecord withChangeTakenBack(const CharacterRecord& edited, const CharacterRecord& original,
                                    const FieldChange& change);

} // namespace tavrin
