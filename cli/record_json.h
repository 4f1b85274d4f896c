#pragma once

#include "model/character_reader.h"

#include <string>

namespace tavrin::cli {

// The opened file as one JSON object: CreBase and the record's fields in the order of the
// field map, null for a field not read for this kind of file.
std::string recordJson(const OpenedFile& opened);

} // namespace tavrin::cli
