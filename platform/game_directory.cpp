/*
 * Finds the game folder from the installer's registry key. On Windows it asks the registry itself;
 * elsewhere it reads the system.reg of a Wine prefix and maps the Windows path found there to a
 * native folder. Each failure still gives a folder to use, together with a message for the user.
 * lookUpGamePath is the common entry, and off Windows it first settles the prefix and home from
 * the environment.
 */
#include "game_directory.h"

#include <string>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#else
#include "model/file_system.h"
#include "model/path_lookup.h"
#include "platform/wine_registry.h"

#include <array>
#include <cstdlib>
#include <system_error>
#endif

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// GameDirectory ends in a separator, as every path into the game is joined onto it.
fs::path asFolder(const fs::path& folder) {
    // Joining an empty name adds the separator, and adds none where the path already ends in one.
    return folder / "";
}

} // namespace

#ifdef _WIN32

namespace {

// Widens char by char, which is right only for ASCII such as the key names passed here.
std::wstring wide(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// The value's text, up to its terminating zero. The buffer holds 256 characters.
std::optional<std::wstring> QueryRegValue(HKEY key, const std::wstring& valueName) {
    std::wstring buffer(256, L' ');
    // Counted in bytes on the way in and on the way out, hence the division by sizeof(wchar_t)
    // below. A value too long for the buffer makes the query fail and gives nullopt.
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    DWORD type = 0;
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    buffer.resize(size / sizeof(wchar_t));
    // A registry string may be stored without its zero. find then gives npos, and the minimum
    // keeps the whole length.
    buffer.resize(std::min(buffer.size(), buffer.find(L'\0')));
    return buffer;
}

} // namespace

GamePathLookup GetGamePath() {
    const std::wstring keyName = wide(kAppPathsKey);
    HKEY key = nullptr;
    // Read access only: every user may read the key. A 64-bit program sees the 32-bit
    // installer's key only in the 32-bit view.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
            ERROR_SUCCESS)
        return {fs::path(L"C:\\"), std::string(kGamePathNotFound)};
    GamePathLookup lookup{fs::path(L"C:\\"), std::nullopt};
    if (const auto path = QueryRegValue(key, wide(kGamePathValue)))
        lookup.GameDirectory = asFolder(fs::path(*path));
    else
        lookup.message = std::string(kSubkeyValueError);
    if (RegCloseKey(key) != ERROR_SUCCESS) {
        // Replaces an earlier message about the value; the folder found so far stays in the
        // result.
        lookup.message = std::string(kClosingKeyError);
        lookup.mustExit = true;
    }
    return lookup;
}

GamePathLookup lookUpGamePath() {
    return GetGamePath();
}

#else

namespace {

// Gives nullopt for a drive that leads to no existing folder. The error codes keep the file system
// calls from throwing.
std::optional<fs::path> driveFolder(const fs::path& winePrefix, char letter) {
    const std::string drive{letter, ':'};
    fs::path link = findIgnoringCase(winePrefix / "dosdevices", drive);
    std::error_code error;
    // Only drive C has a second place to look, the prefix's own drive_c folder.
    if (!fs::exists(link, error) && (letter == 'c' || letter == 'C'))
        link = findIgnoringCase(winePrefix, "drive_c");
    // Follows the drive's link to the real folder, and sets the error when the target is missing.
    fs::path folder = fs::canonical(link, error);
    if (error || !fs::is_directory(folder, error))
        return std::nullopt;
    return asFolder(folder);
}

} // namespace

std::optional<fs::path> nativeFolderOf(const fs::path& winePrefix, std::string_view windowsPath) {
    // Only paths with a drive letter can be mapped; a relative or network path ends here.
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return std::nullopt;
    const auto drive = driveFolder(winePrefix, windowsPath[0]);
    if (!drive)
        return std::nullopt;
    fs::path relative;
    windowsPath.remove_prefix(2);
    while (!windowsPath.empty()) {
        const auto end = windowsPath.find_first_of("\\/");
        // Empty names come from the leading or a doubled separator. "D:\Games\BG2" gives first an
        // empty name, then "Games" and "BG2".
        if (const auto name = windowsPath.substr(0, end); !name.empty())
            relative /= fs::path(name);
        // The last name has no separator after it. Adding 1 to npos would wrap to 0, remove
        // nothing and loop for ever.
        windowsPath.remove_prefix(end == std::string_view::npos ? windowsPath.size() : end + 1);
    }
    return asFolder(findIgnoringCase(*drive, relative));
}

GamePathLookup GetGamePath(const fs::path& winePrefix, const fs::path& home) {
    std::error_code error;
    if (!fs::is_directory(winePrefix, error))
        return {asFolder(home), std::string(kGamePathNotFound)};
    // A prefix without a usable C drive falls back to the home folder.
    const fs::path fallback = driveFolder(winePrefix, 'c').value_or(asFolder(home));

    // Both views in one pass: a 32-bit installer's key sits under Wow6432Node.
    const std::array views = {kAppPathsKey, kWow64AppPathsKey};
    auto keys =
        findRegistryKeys(realFileSystem(), findIgnoringCase(winePrefix, "system.reg"), views);
    // The results follow the order of views, so the plain key wins when both exist.
    auto key = keys[0] ? std::move(keys[0]) : std::move(keys[1]);
    if (!key)
        return {fallback, std::string(kGamePathNotFound)};

    // A value that names no folder of the prefix leaves the fallback folder.
    const auto path = QueryRegValue(*key, kGamePathValue);
    // A missing value and a path that cannot be mapped both give an empty folder, and so the same
    // message.
    const auto folder = path ? nativeFolderOf(winePrefix, *path) : std::nullopt;
    if (!folder)
        return {fallback, std::string(kSubkeyValueError)};
    return {*folder, std::nullopt};
}

GamePathLookup lookUpGamePath() {
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as not set, here and for WINEPREFIX.
    const fs::path homeFolder = home && *home ? fs::path(home) : fs::path("/");
    const char* prefix = std::getenv("WINEPREFIX");
    return GetGamePath(prefix && *prefix ? fs::path(prefix) : homeFolder / ".wine", homeFolder);
}

#endif

} // namespace tavrin
