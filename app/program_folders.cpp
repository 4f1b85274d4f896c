#include "program_folders.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The file every build and install has; its folder is the data folder.
constexpr const char* kMarkerFile = "bg2items.tv";

bool holdsDataFiles(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kMarkerFile, error);
}

// Tried rather than judged from the permission bits, which say nothing of a read-only mount
// or of root.
bool canWriteIn(const fs::path& folder, FileSystem& files) {
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path probe = folder / ".quendar.cfg.probe";
    (void)files.remove(probe); // one a crash left behind
    auto handle = files.createNew(probe, {});
    if (!handle)
        return false;
    const bool closed = files.close(*handle).has_value();
    return files.remove(probe).has_value() && closed;
}

} // namespace

fs::path dataFolderOf(const fs::path& programFolder) {
    if (holdsDataFiles(programFolder))
        return programFolder;
    const fs::path installed = (programFolder / ".." / "share" / "tavrin").lexically_normal();
    std::error_code error;
    if (fs::is_directory(installed, error))
        return installed;
    return programFolder;
}

std::optional<fs::path> preferencesFolderOf(const fs::path& programFolder,
                                            const fs::path& configHome, FileSystem& files) {
    if (holdsDataFiles(programFolder) && canWriteIn(programFolder, files))
        return programFolder;
    if (!configHome.empty() && canWriteIn(configHome / "tavrin", files))
        return configHome / "tavrin";
    return std::nullopt;
}

fs::path userConfigHome() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return config;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".config";
}

} // namespace tavrin
