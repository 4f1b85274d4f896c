#pragma once

#include "model/character_record.h"
#include "model/field_map.h"

#include <string>
#include <vector>

namespace tavrin {

// One value that differs between two records: which field element, and its text before and
// after as the player sees it (list entries, not codes).
struct FieldChange {
    const FieldInfo* field = nullptr; // null for the name, which is no field of the block
    int index = 0;
    std::string key;   // tavrin-cli's name: "Gold", "Resistances[3]", "Name"
    std::string label; // the panels' name: "Gold Pieces", "Fire", "Name"
    std::string before;
    std::string after;
};

enum class ChangeScope {
    Shown, // the values a panel shows (and the name)
    All,   // every value of the field table, the ones no panel shows too
};

// The changed values in the order of the field table, the name first.
std::vector<FieldChange> fieldChanges(const CharacterRecord& before, const CharacterRecord& after,
                                      ChangeScope scope = ChangeScope::Shown);

// The record with one change taken back: that value as `original` has it, the rest as `edited`.
CharacterRecord withChangeTakenBack(const CharacterRecord& edited, const CharacterRecord& original,
                                    const FieldChange& change);

} // namespace tavrin
