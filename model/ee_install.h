#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class FileSystem;

// An Enhanced Edition game installed natively: its folder and the user profile folder the game
// keeps its characters, portraits and settings in.
struct EeInstall {
    std::filesystem::path folder;  // holds chitin.key and engine.lua
    std::string engineName;        // engine_name of engine.lua, the profile folder's name
    std::filesystem::path profile; // the user profile folder
    std::string language;          // of the string table, "en_US" unless baldur.lua names one
    // The folder with its links, "." and ".." resolved, as it was read: the same install under
    // another name has the same one, and comparing them needs no disk.
    std::filesystem::path realFolder;
};

inline constexpr std::string_view kDefaultLanguage = "en_US";

// The user's folders the search starts from.
struct UserFolders {
    std::filesystem::path home;
    std::filesystem::path dataHome; // $XDG_DATA_HOME, else home/.local/share
};

// From the values of HOME and XDG_DATA_HOME (null when unset); a relative XDG_DATA_HOME is
// ignored, as the XDG rules say. A folder that is not known stays empty and is not searched.
UserFolders userFoldersOf(const char* home, const char* xdgDataHome);
// From this process's environment.
UserFolders userFolders();

// True when the folder holds chitin.key and engine.lua (named in any case).
bool isEeInstallFolder(const std::filesystem::path& folder);

// The engine_name of engine.lua's text when it can name a folder, else nullopt.
std::optional<std::string> engineNameOf(std::string_view engineLua);
// The language that a baldur.lua's text sets (Language, Text), else nullopt.
std::optional<std::string> languageOf(std::string_view baldurLua);

// The install in the folder. The profile is `profile` when given, else the first existing
// folder named engine_name in `dataHomes` (empty ones left out), else that name in the first of
// them; the language is that of the profile's baldur.lua, else en_US. The error is a message
// for the player.
std::expected<EeInstall, std::string>
readEeInstall(const std::filesystem::path& folder,
              const std::vector<std::filesystem::path>& dataHomes,
              const std::optional<std::filesystem::path>& profile = std::nullopt);

// The Steam folders in the user's data folders: the native ones and Flatpak's.
std::vector<std::filesystem::path> steamFolders(const UserFolders& user);

// Every install found: in every Steam library (each Steam folder and the libraries its
// steamapps/libraryfolders.vdf lists) and in GOG's default folder ~/GOG Games, each once.
std::vector<EeInstall> findEeInstalls(const UserFolders& user);
// The same search through the file system, each install handed to `found` as soon as it is
// known, in the same order. `stop` (when given) is asked before each step that touches the
// disk; once it answers true the search ends there. True when the search went through.
bool findEeInstalls(const UserFolders& user, FileSystem& files,
                    const std::function<void(EeInstall)>& found, const std::function<bool()>& stop);

// The install in a folder the player picked: the folder itself or, as GOG lays out its games,
// its "game" folder.
std::expected<EeInstall, std::string> readPickedEeInstall(const std::filesystem::path& folder,
                                                          const UserFolders& user);

} // namespace tavrin
