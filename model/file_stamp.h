#pragma once

#include "model/file_system.h"

#include <cstdint>
#include <filesystem>

namespace tavrin {

// What a file held when the program read or wrote it: enough to tell that another program,
// the game or a restore has replaced it since. A file that cannot be read counts as absent.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0; // of the content

    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& file, FileSystem& fs = realFileSystem());

} // namespace tavrin
