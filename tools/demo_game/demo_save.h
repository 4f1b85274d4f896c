#pragma once

#include "demo_game.h"

#include <expected>
#include <filesystem>
#include <string>

namespace tavrin::demo {

// The demo game's saved game, in save/<kDemoSaveFolder>.
inline constexpr std::string_view kDemoSaveFolder = "000000001-Demo Adventure";
inline constexpr std::uint32_t kDemoPartyGold = 4200;
// The demo character that is met in the saved game but not in its party.
inline constexpr std::string_view kDemoOutsider = "Grask.cre";

// Writes the saved game: every demo character but the outsider in the party, in the roster's
// order, their creatures taken from the files already written into Characters; the outsider
// beside the party; a few variables and a journal entry behind them.
std::expected<void, std::string> writeDemoSave(const std::filesystem::path& game);

} // namespace tavrin::demo
