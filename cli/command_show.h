#pragma once

#include "cli/commands.h"

#include <span>
#include <string>

namespace tavrin::cli {

// Shows the files (UTF-8 names) as one JSON array of objects, or with jsonLines one object a
// line: each begins with "File", the name as given, and holds the fields show prints for one
// file, or "Error", the text a show of that file alone tells. Status 1 when any failed.
int showFiles(std::span<const std::string> files, const GameTexts& texts, bool jsonLines);

} // namespace tavrin::cli
