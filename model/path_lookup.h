#pragma once

#include <filesystem>

namespace tavrin {
class FileSystem;
}

namespace tavrin {

// The game's files are named without regard to case (a Linux game folder holds "CB_COW.CRE"
// beside "dialog.tlk"). Each component of `relative` is taken as it is when that name exists
// under the folder found so far, else as the entry of that folder whose name differs from it
// only in the case of its letters A to Z. From the first component that matches nothing on,
// the rest of `relative` is joined as given.
std::filesystem::path findIgnoringCase(const std::filesystem::path& base,
                                       const std::filesystem::path& relative);
// The same, looking through the file system's folders.
std::filesystem::path findIgnoringCase(FileSystem& fs, const std::filesystem::path& base,
                                       const std::filesystem::path& relative);

} // namespace tavrin
