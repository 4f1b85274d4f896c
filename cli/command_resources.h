#pragma once

#include "cli/commands.h"
#include "model/creature_sections.h"
#include "tables/field_changes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::cli {

// The game's own names of the items and spells a creature holds, by code in upper case.
struct GameNames {
    std::map<std::string, std::string, std::less<>> items;
    std::map<std::string, std::string, std::less<>> spells;

    // The name as a JSON string, null when the game has no such item or spell.
    std::string itemJson(std::string_view code) const;
    std::string spellJson(std::string_view code) const;
    // The names for diff's lists; the code shows where the game has none. Refers to this.
    CodeNaming naming() const;
};

// Looks the sections' codes up in the game's resources, and tells what cannot be read of them;
// nullopt for a game without a chitin.key, whose items show as they did before.
std::optional<GameNames> gameNamesOf(const GameTexts& texts, const CreatureSections& sections);

} // namespace tavrin::cli
