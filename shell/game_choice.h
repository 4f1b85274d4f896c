#pragma once

#include <filesystem>
#include <optional>

namespace tavrin {

// The game chosen in the "Game" menu, kept in the program's own settings (QSettings,
// organisation and application "tavrin", in the user's configuration folder), apart from
// quendar.cfg. Nothing stored means the classic game found through the registry.
std::optional<std::filesystem::path> storedEeFolder();
// Stores the Enhanced Edition install's folder; nullopt stores the classic game.
void storeEeFolder(const std::optional<std::filesystem::path>& folder);

} // namespace tavrin
