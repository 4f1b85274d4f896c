#pragma once

#include "model/character_writer.h"

#include <cstdint>
#include <optional>

namespace tavrin {

// Which controls a class has, by its position in cboClass; nullopt is no entry chosen.
bool hasRacialEnemy(std::optional<int> classPosition); // Ranger, Cleric/Ranger
bool hasThievingSkills(std::optional<int> classPosition);
bool canFall(std::optional<int> classPosition);      // Paladin and the rangers
bool hasSpecialty(std::optional<int> classPosition); // the mage classes

// The facts a save needs, by the entries chosen for class and gender (the positions in cboClass
// and cboSex): whether a ranger class and whether "Female" is chosen.
SaveFacts saveFactsFor(std::optional<int> classPosition, std::optional<int> genderPosition);

// "True" in the Fallen box. Choosing a class tests the reputation one way, showing a record the
// other, so a reputation of exactly 110 reads "False" both times.
constexpr bool fallenWhenClassChosen(std::uint8_t reputation) {
    return reputation > 110;
}
constexpr bool fallenWhenShown(std::uint8_t reputation) {
    return reputation < 110;
}

} // namespace tavrin
