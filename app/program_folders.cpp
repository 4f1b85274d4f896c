#include "program_folders.h"

#include <cstdlib>
#include <fstream>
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
bool canWriteIn(const fs::path& folder) {
    const fs::path probe = folder / ".tavrin-write-test";
    bool written = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        written = static_cast<bool>(out);
    }
    std::error_code error;
    fs::remove(probe, error);
    return written;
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

fs::path preferencesFolderOf(const fs::path& programFolder, const fs::path& configHome) {
    if (holdsDataFiles(programFolder) && canWriteIn(programFolder))
        return programFolder;
    return configHome / "tavrin";
}

fs::path userConfigHome() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return config;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".config";
}

} // namespace tavrin
