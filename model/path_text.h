#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

// Paths as UTF-8 text and back, the same on every system, and never a throw: file names are
// bytes on POSIX (kept as they are, valid UTF-8 or not, so a name of any bytes round-trips) and
// UTF-16 units on Windows (a unit no character stands for becomes U+FFFD there).
std::string utf8Of(const std::filesystem::path& path);
std::filesystem::path pathFromUtf8(std::string_view text);

// A path as a user reads it, in UTF-8: bytes that are not UTF-8 shown as U+FFFD.
std::string shownPath(const std::filesystem::path& path);

} // namespace tavrin
