#pragma once

#include "model/file_system.h"

#include <filesystem>
#include <optional>

namespace tavrin {

// Where the data files are (bg2items.tv, bg2spells.tv, the sounds): the program folder when
// they stand beside the executable, as in the build tree; else share/tavrin beside its bin
// folder, as installed; else the program folder, whose missing files the start-up reports.
std::filesystem::path dataFolderOf(const std::filesystem::path& programFolder);

// Where quendar.cfg lives: the program folder when the data files stand beside the executable
// and it can be written; else `configHome`/tavrin, made when missing; nullopt when neither can
// be written, and the program runs on without storing its settings. A folder counts as
// writable when a probe file can be made and removed in it. An installed program never writes
// beside itself.
std::optional<std::filesystem::path> preferencesFolderOf(const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& configHome,
                                                         FileSystem& fs = realFileSystem());

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path userConfigHome();

} // namespace tavrin
