#pragma once

#include "model/file_error.h"
#include "model/file_system.h"

#include <expected>
#include <filesystem>
#include <string_view>

namespace tavrin {

inline constexpr std::string_view kRvhErrorText = "RVH Export Error...try again.";

// The package's path for the chosen one: kept when its name ends in "-c.rvh" (any case), the
// last four characters replaced by "-c.rvh" when the name has an extension, "-c.rvh" appended
// when it has none.
std::filesystem::path rvhPackagePath(const std::filesystem::path& chosen);

// Writes the package of the saved creature file: the 53-byte header, the file, the name twice
// (name UTF-8, stored in Windows-1252). Replaces the package in one step; a failure says why.
std::expected<void, FileFailure> exportRvh(const std::filesystem::path& savedFile,
                                           std::string_view currentTitle, std::string_view name,
                                           const std::filesystem::path& package,
                                           FileSystem& fs = realFileSystem());

} // namespace tavrin
