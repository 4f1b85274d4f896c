#pragma once

#include <filesystem>

namespace tavrin {

// Where the data files are (bg2items.tv, bg2spells.tv, the sounds): the program folder when
// they stand beside the executable, as in the build tree; else share/tavrin beside its bin
// folder, as installed; else the program folder, whose missing files the start-up reports.
std::filesystem::path dataFolderOf(const std::filesystem::path& programFolder);

// Where quendar.cfg lives: the program folder when the data files are there and this user can
// write it; else `configHome`/tavrin. An installed program never writes beside itself.
std::filesystem::path preferencesFolderOf(const std::filesystem::path& programFolder,
                                          const std::filesystem::path& configHome);

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path userConfigHome();

} // namespace tavrin
