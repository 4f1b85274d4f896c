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
#include <iterator>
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

constexpr std::string_view kFlatpakSteamApp = ".var/app/com.valvesoftware.Steam";

bool isFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

bool isFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

// The content of a small regular file (never a pipe or a device, which could block).
std::optional<std::string> readSettingsFile(const fs::path& file) {
    if (!isFile(file))
        return std::nullopt;
    FileSystem& fs = realFileSystem();
    auto opened = openForReading(fs, file);
    if (!opened || opened->length > kMaxSettingsFileSize)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(opened->length), '\0');
    if (!readPaddedAt(fs, opened->file.handle(), 0, text))
        return std::nullopt;
    return text;
}

bool isLanguageCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The folders among the first kMaxFolderEntries entries of the folder, sorted.
std::vector<fs::path> foldersIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    std::size_t looked = 0;
    for (fs::directory_iterator it(folder, error), end;
         !error && it != end && looked < kMaxFolderEntries; it.increment(error), ++looked)
        if (isFolder(it->path()))
            found.push_back(it->path());
    std::ranges::sort(found);
    return found;
}

fs::path identityOf(const fs::path& folder) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : canonical;
}

// Adds the path unless a path naming the same folder is there already; true when added.
bool addOnce(std::vector<fs::path>& paths, std::vector<fs::path>& seen, const fs::path& path) {
    fs::path identity = identityOf(path);
    if (std::ranges::find(seen, identity) != seen.end())
        return false;
    seen.push_back(std::move(identity));
    paths.push_back(path);
    return true;
}

// The libraries of one Steam folder: itself and those its libraryfolders.vdf lists.
std::vector<fs::path> librariesOf(const fs::path& steam) {
    std::vector<fs::path> libraries = {steam};
    const auto vdf = readSettingsFile(findIgnoringCase(steam, "steamapps/libraryfolders.vdf"));
    if (vdf)
        for (fs::path& library : steamLibraryFolders(*vdf))
            libraries.push_back(std::move(library));
    return libraries;
}

// Where a game started by this Steam folder keeps its profile: Flatpak's Steam gives its games
// the data folders of its sandbox.
std::vector<fs::path> dataHomesFor(const fs::path& steam, const UserFolders& user) {
    const fs::path flatpak = user.home / kFlatpakSteamApp;
    if (steam != flatpak / ".local/share/Steam")
        return {user.dataHome};
    return {flatpak / "data", flatpak / ".local/share", user.dataHome};
}

struct Candidate {
    fs::path folder;
    std::vector<fs::path> dataHomes;
};

} // namespace

UserFolders userFoldersOf(const char* home, const char* xdgDataHome) {
    UserFolders user;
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
    return isFile(findIgnoringCase(folder, "chitin.key")) &&
           isFile(findIgnoringCase(folder, "engine.lua"));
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
    if (!isEeInstallFolder(folder))
        return std::unexpected(shownPath(folder) +
                               " holds no chitin.key and engine.lua of an Enhanced Edition game.");
    EeInstall install;
    install.folder = folder;
    const auto engineLua = readSettingsFile(findIgnoringCase(folder, "engine.lua"));
    if (auto name = engineLua ? engineNameOf(*engineLua) : std::nullopt)
        install.engineName = std::move(*name);
    std::vector<fs::path> homes;
    std::ranges::copy_if(dataHomes, std::back_inserter(homes),
                         [](const fs::path& home) { return !home.empty(); });
    if (profile) {
        install.profile = *profile;
    } else if (install.engineName.empty()) {
        return std::unexpected("engine.lua of " + shownPath(folder) +
                               " names no engine_name that could be the profile folder's name.");
    } else if (homes.empty()) {
        return std::unexpected("The profile folder of " + shownPath(folder) +
                               " is unknown: neither HOME nor XDG_DATA_HOME names a folder.");
    } else {
        const auto existing = std::ranges::find_if(
            homes, [&](const fs::path& home) { return isFolder(home / install.engineName); });
        install.profile =
            (existing != homes.end() ? *existing : homes.front()) / install.engineName;
    }
    const auto baldurLua = readSettingsFile(findIgnoringCase(install.profile, "baldur.lua"));
    const auto language = baldurLua ? languageOf(*baldurLua) : std::nullopt;
    install.language = language.value_or(std::string(kDefaultLanguage));
    return install;
}

std::vector<fs::path> steamFolders(const UserFolders& user) {
    std::vector<fs::path> folders;
    std::vector<fs::path> seen;
    std::vector<fs::path> candidates;
    if (!user.dataHome.empty())
        candidates.push_back(user.dataHome / "Steam");
    if (!user.home.empty()) {
        candidates.push_back(user.home / ".local/share/Steam");
        candidates.push_back(user.home / ".steam/steam");
        candidates.push_back(user.home / kFlatpakSteamApp / ".local/share/Steam");
    }
    for (const fs::path& steam : candidates)
        if (isFolder(steam))
            addOnce(folders, seen, steam);
    return folders;
}

std::vector<EeInstall> findEeInstalls(const UserFolders& user) {
    std::vector<Candidate> candidates;
    std::vector<fs::path> libraries;
    std::vector<fs::path> seenLibraries;
    for (const fs::path& steam : steamFolders(user)) {
        const auto dataHomes = dataHomesFor(steam, user);
        for (const fs::path& library : librariesOf(steam)) {
            if (!addOnce(libraries, seenLibraries, library))
                continue;
            for (fs::path& game : foldersIn(findIgnoringCase(library, "steamapps/common")))
                candidates.push_back({std::move(game), dataHomes});
        }
    }
    const auto gogGames =
        user.home.empty() ? std::vector<fs::path>{} : foldersIn(user.home / "GOG Games");
    for (const fs::path& game : gogGames) {
        candidates.push_back({game, {user.dataHome}});
        candidates.push_back({game / "game", {user.dataHome}});
    }

    std::vector<EeInstall> installs;
    std::vector<fs::path> folders;
    std::vector<fs::path> seen;
    for (const Candidate& candidate : candidates) {
        if (!isEeInstallFolder(candidate.folder) || !addOnce(folders, seen, candidate.folder))
            continue;
        if (auto install = readEeInstall(candidate.folder, candidate.dataHomes))
            installs.push_back(std::move(*install));
    }
    return installs;
}

std::expected<EeInstall, std::string> readPickedEeInstall(const fs::path& folder,
                                                          const UserFolders& user) {
    const fs::path gogGame = findIgnoringCase(folder, "game");
    if (!isEeInstallFolder(folder) && isEeInstallFolder(gogGame))
        return readEeInstall(gogGame, {user.dataHome});
    return readEeInstall(folder, {user.dataHome});
}

} // namespace tavrin
