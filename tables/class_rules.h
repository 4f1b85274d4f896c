#pragma once

#include <cstdint>
#include <optional>

namespace tavrin {

// Which controls a class has, by its position in cboClass; nullopt is no entry chosen.
bool hasRacialEnemy(std::optional<int> classPosition); // Ranger, Cleric/Ranger
bool hasThievingSkills(std::optional<int> classPosition);
bool canFall(std::optional<int> classPosition);      // Paladin and the rangers
bool hasSpecialty(std::optional<int> classPosition); // the mage classes

// "True" in the Fallen box. Choosing a class tests the reputation one way, showing a record the
// other, so a reputation of exactly 110 reads "False" both times.
constexpr bool fallenWhenClassChosen(std::uint8_t reputation) {
    return reputation > 110;
}
constexpr bool fallenWhenShown(std::uint8_t reputation) {
    return reputation < 110;
}

} // namespace tavrin
