#pragma once

#include "platform/platform.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavrin {

inline constexpr std::string_view kGamePathNotFound = "Baldurs Gate Path Not Found in Registry!";
inline constexpr std::string_view kSubkeyValueError = "Error getting subkey value.";
inline constexpr std::string_view kClosingKeyError = "Error closing key.";

// Where the game's installer records the game folder: the value "Path" of this key under
// HKEY_LOCAL_MACHINE, or of its twin under Software\Wow6432Node in a 64-bit system.
inline constexpr std::string_view kAppPathsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\BG2Main.exe";
inline constexpr std::string_view kWow64AppPathsKey =
    "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\BG2Main.exe";
inline constexpr std::string_view kGamePathValue = "Path";

#ifdef _WIN32
// The game folder from the registry; the fallback folder is "C:\".
GamePathLookup GetGamePath();
#else
// The game folder from the registry of the Wine prefix `winePrefix` (its system.reg), the
// Windows path mapped to a native folder through the prefix's drive letters. The fallback
// folder is the prefix's C: drive, or `home` when there is no prefix folder.
GamePathLookup GetGamePath(const std::filesystem::path& winePrefix,
                           const std::filesystem::path& home);

// The native folder of a Windows path ("D:\Games\BG2") in the prefix: the drive through its
// link in dosdevices, each further name found without regard to case. Ends in a separator.
std::optional<std::filesystem::path> nativeFolderOf(const std::filesystem::path& winePrefix,
                                                    std::string_view windowsPath);
#endif

// GetGamePath for this machine: on Linux the prefix is $WINEPREFIX, else ~/.wine.
GamePathLookup lookUpGamePath();

} // namespace tavrin
