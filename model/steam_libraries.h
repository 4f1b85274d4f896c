#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tavrin {

// At most this many libraries are taken from one file.
inline constexpr std::size_t kMaxSteamLibraries = 64;

// The library folders a Steam folder's steamapps/libraryfolders.vdf lists, in the file's order:
// the "path" of each numbered entry, or, in the older form, the value of each numbered key.
// Only absolute paths count; a malformed file gives what precedes the fault.
std::vector<std::filesystem::path> steamLibraryFolders(std::string_view vdf);

} // namespace tavrin
