#pragma once

#include "model/character_record.h"
#include "model/field_map.h"

#include <string>
#include <vector>

namespace tavrin {

// What a change is of: a field of the block, the name, or a part of the sections.
enum class ChangeOf { Field, Name, Proficiency, ItemSlot, KnownSpell };

// One value that differs between two records: which field element, and its text before and
// after as the player sees it (list entries, not codes).
struct FieldChange {
    const FieldInfo* field = nullptr; // for ChangeOf::Field
    int index = 0; // the element; the stat, the slot, or the known spell's place in `after`
    ChangeOf of = ChangeOf::Field;
    std::string key;   // tavrin-cli's name: "Gold", "Resistances[3]", "Name"
    std::string label; // the panels' name: "Gold Pieces", "Fire", "Name"
    std::string before;
    std::string after;
};

enum class ChangeScope {
    Shown, // the values a panel shows (and the name)
    All,   // every value of the field table, the ones no panel shows too
};

// The changed values: the name, the fields in the order of the table, then the BG2
// proficiencies, the item slots and the known spells, when both records' sections can be edited.
std::vector<FieldChange> fieldChanges(const CharacterRecord& before, const CharacterRecord& after,
                                      ChangeScope scope = ChangeScope::Shown);

// The record with one change taken back: that value as `original` has it, the rest as `edited`.
CharacterRecord withChangeTakenBack(const CharacterRecord& edited, const CharacterRecord& original,
                                    const FieldChange& change);

} // namespace tavrin
