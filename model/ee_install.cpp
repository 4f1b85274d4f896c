/*
 * Finds installed Enhanced Edition games and works out for each its engine name, profile folder
 * and language. The search goes through the Steam folders and the libraries they list, then
 * through "GOG Games" in the home folder, and hands each install to a callback as it turns up. A
 * folder counts as an install when it holds chitin.key and engine.lua; engine.lua names the
 * profile folder, and baldur.lua in that profile names the language, so they are read in that
 * order. Sets of real paths keep a folder reached by several links from being reported twice. The
 * functions without a FileSystem parameter run the same code on the real one.
 */
#include "model/ee_install.h"

#include "model/ascii_case.h"
#include "model/file_system.h"
#include "model/lua_text.h"
#include "model/path_lookup.h"
#include "model/path_text.h"
#include "model/steam_libraries.h"
#include "model/text_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Settings files are a few kilobytes; a larger one is not read at all.
constexpr std::uint64_t kMaxSettingsFileSize = 1 << 20;
// At most this many entries of one folder are looked at when searching for games.
constexpr std::size_t kMaxFolderEntries = 4096;
constexpr std::size_t kMaxEngineNameLength = 255;
constexpr std::size_t kMaxLanguageLength = 16;

// Relative to the home folder. steamFoldersIn and dataHomesFor both build on it, and the second
// recognises a path made by the first.
constexpr std::string_view kFlatpakSteamApp = ".var/app/com.valvesoftware.Steam";

// A search through the file system that can be told to stop: asked before each step that
// touches the disk, the stop request ends it there.
class Search {
public:
    // Both arguments are held by reference and have to outlive the search.
    Search(FileSystem& files, const std::function<bool()>& stop) : files_(files), stop_(stop) {}

    FileSystem& files() { return files_; }
    // False once stopping was asked for.
    bool goOn() {
        // Once the answer was yes it sticks and the callback is not asked again. An empty callback
        // means that the search cannot be stopped.
        if (!stopped_ && stop_ && stop_())
            stopped_ = true;
        return !stopped_;
    }
    bool stopped() const { return stopped_; }

private:
    FileSystem& files_;
    const std::function<bool()>& stop_;
    bool stopped_ = false;
};

// A failure to find out the kind counts as "no", here and in isFolder, so an unreadable path is
// treated like a missing one.
bool isFile(FileSystem& files, const fs::path& file) {
    const auto kind = files.targetKindOf(file);
    return kind && *kind == TargetKind::RegularFile;
}

bool isFolder(FileSystem& files, const fs::path& folder) {
    const auto kind = files.targetKindOf(folder);
    return kind && *kind == TargetKind::Folder;
}

// The content of a small regular file (never a pipe or a device, which could block).
std::optional<std::string> readSettingsFile(FileSystem& files, const fs::path& file) {
    if (!isFile(files, file))
        return std::nullopt;
    auto opened = openForReading(files, file);
    // The size is checked before the string is allocated. Each failure in here gives the same
    // empty result, so callers treat an unreadable or oversized file as one without settings.
    if (!opened || opened->length > kMaxSettingsFileSize)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(opened->length), '\0');
    if (!readPaddedAt(files, opened->file.handle(), 0, text))
        return std::nullopt;
    return text;
}

// Neither '/' nor '.' is among them, so a language made of these characters stays a single folder
// name: "en_US" passes, "../x" does not.
bool isLanguageCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The folders among the first kMaxFolderEntries entries of the folder, sorted.
std::vector<fs::path> foldersIn(Search& search, const fs::path& folder) {
    std::vector<fs::path> found;
    if (!search.goOn())
        return found;
    auto names = search.files().namesIn(folder);
    if (!names)
        return found;
    // The limit counts entries of all kinds, files too, and is applied before sorting: of 5000
    // names the first 4096 in the order namesIn gives them are looked at.
    const std::size_t looked = std::min(names->size(), kMaxFolderEntries);
    // A stop request leaves the loop early and the folders found so far are returned; callers
    // learn of it through goOn or stopped.
    for (std::size_t i = 0; i < looked && search.goOn(); ++i) {
        fs::path entry = folder / pathFromUtf8((*names)[i]);
        if (isFolder(search.files(), entry))
            found.push_back(std::move(entry));
    }
    std::ranges::sort(found);
    return found;
}

// The real folder behind the path. Only an existing folder has one: a path that no longer
// exists (a library moved away, "/h/gone/../lib") may not take the name of a real one.
std::optional<fs::path> identityOf(FileSystem& files, const fs::path& folder) {
    auto real = files.realPathOf(folder);
    if (!real || !isFolder(files, *real))
        return std::nullopt;
    return std::move(*real);
}

// Whether the path names an existing folder that no path seen before named; it is seen now.
bool seenFirst(FileSystem& files, std::set<fs::path>& seen, const fs::path& path) {
    // A path without a real folder gives false just like a repeated one, so callers skip both. If
    // ~/.steam/steam links to ~/.local/share/Steam, whichever is asked about first gives true and
    // the other false.
    std::optional<fs::path> identity = identityOf(files, path);
    return identity && seen.insert(std::move(*identity)).second;
}

// Both files are needed, and their names match in any letter case.
bool isEeInstallFolderIn(FileSystem& files, const fs::path& folder) {
    return isFile(files, findIgnoringCase(files, folder, "chitin.key")) &&
           isFile(files, findIgnoringCase(files, folder, "engine.lua"));
}

// The libraries of one Steam folder: itself and those its libraryfolders.vdf lists.
std::vector<fs::path> librariesOf(FileSystem& files, const fs::path& steam) {
    // The Steam folder comes first and is there even if the list cannot be read. The list may name
    // it again; findEeInstalls drops such repeats.
    std::vector<fs::path> libraries = {steam};
    const auto vdf =
        readSettingsFile(files, findIgnoringCase(files, steam, "steamapps/libraryfolders.vdf"));
    if (vdf)
        for (fs::path& library : steamLibraryFolders(*vdf))
            libraries.push_back(std::move(library));
    return libraries;
}

// Where a game started by this Steam folder keeps its profile: Flatpak's Steam gives its games
// the data folders of its sandbox.
std::vector<fs::path> dataHomesFor(const fs::path& steam, const UserFolders& user) {
    const fs::path flatpak = user.home / kFlatpakSteamApp;
    // Compared as written, not by real path. That works because steamFoldersIn builds its Flatpak
    // candidate from the same parts.
    if (steam != flatpak / ".local/share/Steam")
        return {user.dataHome};
    // The order matters: the first of these that already holds the profile folder is used, and the
    // very first if none does.
    return {flatpak / "data", flatpak / ".local/share", user.dataHome};
}

std::expected<EeInstall, std::string> readEeInstallIn(FileSystem& files, const fs::path& folder,
                                                      const std::vector<fs::path>& dataHomes,
                                                      const std::optional<fs::path>& profile) {
    if (!isEeInstallFolderIn(files, folder))
        return std::unexpected(shownPath(folder) +
                               " holds no chitin.key and engine.lua of an Enhanced Edition game.");
    EeInstall install;
    install.folder = folder;
    // Falls back to the path as given when the real one cannot be found, so the field is filled
    // either way.
    install.realFolder = files.realPathOf(folder).value_or(folder);
    const auto engineLua = readSettingsFile(files, findIgnoringCase(files, folder, "engine.lua"));
    // A missing or unusable name is no error yet: it is needed only when the profile folder has to
    // be worked out below.
    if (auto name = engineLua ? engineNameOf(*engineLua) : std::nullopt)
        install.engineName = std::move(*name);
    std::vector<fs::path> homes;
    // An empty path is dropped, because joined with the engine name it would give a relative path
    // that depends on the current folder.
    std::ranges::copy_if(dataHomes, std::back_inserter(homes),
                         [](const fs::path& home) { return !home.empty(); });
    // A profile given by the caller wins outright; neither the engine name nor the data folders
    // are then needed.
    if (profile) {
        install.profile = *profile;
    } else if (install.engineName.empty()) {
        return std::unexpected("engine.lua of " + shownPath(folder) +
                               " names no engine_name that could be the profile folder's name.");
    } else if (homes.empty()) {
        return std::unexpected("The profile folder of " + shownPath(folder) +
                               " is unknown: neither HOME nor XDG_DATA_HOME names a folder.");
    } else {
        // The first data folder that holds the profile is taken. With homes A and B and engine
        // name X, an existing B/X is chosen if A/X is missing; if neither exists the answer is
        // A/X, a folder that is not there yet.
        const auto existing = std::ranges::find_if(homes, [&](const fs::path& home) {
            return isFolder(files, home / install.engineName);
        });
        install.profile =
            (existing != homes.end() ? *existing : homes.front()) / install.engineName;
    }
    // Can be read only now, as the file lies in the profile folder just chosen. Without it, or
    // without a usable language in it, the default language stands.
    const auto baldurLua =
        readSettingsFile(files, findIgnoringCase(files, install.profile, "baldur.lua"));
    const auto language = baldurLua ? languageOf(*baldurLua) : std::nullopt;
    install.language = language.value_or(std::string(kDefaultLanguage));
    return install;
}

std::vector<fs::path> steamFoldersIn(FileSystem& files, const UserFolders& user) {
    std::vector<fs::path> folders;
    std::set<fs::path> seen;
    // The order decides which path is kept when several lead to the same folder. With
    // XDG_DATA_HOME unset the first two candidates are the same path, and the second is dropped as
    // already seen.
    std::vector<fs::path> candidates;
    if (!user.dataHome.empty())
        candidates.push_back(user.dataHome / "Steam");
    // Without a home folder these candidates would be relative paths, so they are left out.
    if (!user.home.empty()) {
        candidates.push_back(user.home / ".local/share/Steam");
        candidates.push_back(user.home / ".steam/steam");
        candidates.push_back(user.home / kFlatpakSteamApp / ".local/share/Steam");
    }
    for (const fs::path& steam : candidates)
        if (isFolder(files, steam))
            if (seenFirst(files, seen, steam))
                folders.push_back(steam);
    return folders;
}

// The installs found, each handed on once and in the order of the candidates that lead to it.
class Installs {
public:
    Installs(Search& search, const std::function<void(EeInstall)>& found)
        : search_(search), found_(found) {}

    void tryFolder(const fs::path& folder, const std::vector<fs::path>& dataHomes) {
        FileSystem& files = search_.files();
        // The order of the tests counts: a folder is marked as seen only once it has proved to be
        // an install, and nothing is looked up after a stop request.
        if (!search_.goOn() || !isEeInstallFolderIn(files, folder) ||
            !seenFirst(files, seen_, folder))
            return;
        // An install whose details cannot be worked out is passed over without a message. It stays
        // marked as seen, so another path to it is not tried either.
        if (auto install = readEeInstallIn(files, folder, dataHomes, std::nullopt))
            found_(std::move(*install));
    }

private:
    Search& search_;
    const std::function<void(EeInstall)>& found_;
    std::set<fs::path> seen_;
};

} // namespace

UserFolders userFoldersOf(const char* home, const char* xdgDataHome) {
    UserFolders user;
    // Only absolute paths are taken; an unset or relative variable counts as missing. HOME
    // "/home/u" with XDG_DATA_HOME "data" gives the data folder "/home/u/.local/share". With
    // neither usable, both folders stay empty, which the callers check for.
    if (home && fs::path(home).is_absolute())
        user.home = home;
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
        user.dataHome = xdgDataHome;
    else if (!user.home.empty())
        user.dataHome = user.home / ".local/share";
    return user;
}

UserFolders userFolders() {
    return userFoldersOf(std::getenv("HOME"), std::getenv("XDG_DATA_HOME"));
}

bool isEeInstallFolder(const fs::path& folder) {
    return isEeInstallFolderIn(realFileSystem(), folder);
}

std::optional<std::string> engineNameOf(std::string_view engineLua) {
    auto name = lastStringAssigned(engineLua, "engine_name");
    // It names one folder in the data folder, nothing else.
    if (!name || name->empty() || name->size() > kMaxEngineNameLength || *name == "." ||
        *name == ".." || !fitsEncoding(*name, TextEncoding::Utf8) ||
        std::ranges::any_of(*name, [](char c) {
            return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        }))
        return std::nullopt;
    return name;
}

std::optional<std::string> languageOf(std::string_view baldurLua) {
    std::optional<std::string> language;
    // The last matching setting wins. It is judged only after the loop, so an unusable last value
    // gives no language at all and does not fall back to an earlier one.
    for (const ProfileString& setting : profileStrings(baldurLua))
        if (equalIgnoringAsciiCase<char>(setting.section, "Language") &&
            equalIgnoringAsciiCase<char>(setting.key, "Text"))
            language = setting.value;
    // It names a folder of lang/.
    if (!language || language->empty() || language->size() > kMaxLanguageLength ||
        !std::ranges::all_of(*language, isLanguageCharacter))
        return std::nullopt;
    return language;
}

std::expected<EeInstall, std::string> readEeInstall(const fs::path& folder,
                                                    const std::vector<fs::path>& dataHomes,
                                                    const std::optional<fs::path>& profile) {
    return readEeInstallIn(realFileSystem(), folder, dataHomes, profile);
}

std::vector<fs::path> steamFolders(const UserFolders& user) {
    return steamFoldersIn(realFileSystem(), user);
}

bool findEeInstalls(const UserFolders& user, FileSystem& files,
                    const std::function<void(EeInstall)>& found,
                    const std::function<bool()>& stop) {
    Search search(files, stop);
    Installs installs(search, found);
    std::set<fs::path> seenLibraries;
    for (const fs::path& steam : steamFoldersIn(files, user)) {
        // Chosen per Steam folder, not per library: a library listed by two Steam folders is
        // searched once, with the data folders of the first.
        const auto dataHomes = dataHomesFor(steam, user);
        for (const fs::path& library : librariesOf(files, steam)) {
            // After a stop request goOn stays false, so the libraries left are skipped one by one
            // and the function still reaches its return value.
            if (!search.goOn() || !seenFirst(files, seenLibraries, library))
                continue;
            const fs::path common = findIgnoringCase(files, library, "steamapps/common");
            for (const fs::path& game : foldersIn(search, common))
                installs.tryFolder(game, dataHomes);
        }
    }
    // Without a home folder this would be a relative "GOG Games" in whatever folder the program
    // runs in, so the step is left out.
    const auto gogGames =
        user.home.empty() ? std::vector<fs::path>{} : foldersIn(search, user.home / "GOG Games");
    for (const fs::path& game : gogGames) {
        installs.tryFolder(game, {user.dataHome});
        // The game's files may lie one level down, in "game", so both levels are tried; one that
        // is not an install is ignored.
        installs.tryFolder(game / "game", {user.dataHome});
    }
    // False means that the search was cut off. Installs found before that have already been handed
    // to the callback.
    return !search.stopped();
}

std::vector<EeInstall> findEeInstalls(const UserFolders& user) {
    std::vector<EeInstall> installs;
    // With an empty stop callback the search runs to its end, so its return value says nothing
    // here.
    findEeInstalls(user, realFileSystem(),
                   [&](EeInstall install) { installs.push_back(std::move(install)); }, {});
    return installs;
}

std::expected<EeInstall, std::string> readPickedEeInstall(const fs::path& folder,
                                                          const UserFolders& user) {
    const fs::path gogGame = findIgnoringCase(folder, "game");
    // The folder "game" inside is taken only if the picked folder is not an install itself. If
    // neither is one, the call below fails with a message that names the folder the user picked.
    if (!isEeInstallFolder(folder) && isEeInstallFolder(gogGame))
        return readEeInstall(gogGame, {user.dataHome});
    return readEeInstall(folder, {user.dataHome});
}

} // namespace tavrin
