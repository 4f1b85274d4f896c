#pragma once

#include "model/character_record.h"

#include <span>
#include <string>
#include <vector>

namespace tavrin::cli {

struct GameNames;

// The sections for show: ",\n" and the keys ItemSlots, Items, KnownSpells, SpellMemorization,
// MemorizedSpells, Effects, BG2Proficiencies and SectionsProblem with their values. With the
// game's names, each item and spell has its Name from the game.
std::string sectionsJson(const CharacterRecord& record, const GameNames* names = nullptr);

// Applies the BG2Proficiency[STAT]=STARS pairs to the record's sections; the other pairs are
// put in `rest`. Returns one message for each refused pair.
std::vector<std::string> applySectionAssignments(std::span<const std::string> pairs,
                                                 CharacterRecord& record,
                                                 std::vector<std::string>& rest);

} // namespace tavrin::cli
