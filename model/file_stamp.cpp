#include "model/file_stamp.h"

namespace tavrin {

FileStamp stampOf(const std::filesystem::path& file, FileSystem& fs) {
    auto content = readWholeFile(fs, file);
    if (!content)
        return {};
    // FNV-1a: the same content gives the same number on every platform.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : *content) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return {true, content->size(), hash};
}

} // namespace tavrin
