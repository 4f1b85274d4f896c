#pragma once

#include "model/character_record.h"

#include <span>
#include <string>
#include <vector>

namespace tavrin::cli {

// Applies FIELD=VALUE pairs to the record read from a file of this kind, the way the window's
// capture takes its values; without pairs the record is saved as it was read. Returns one
// message for each refused pair; the record is then not to be saved.
std::vector<std::string> applyAssignments(std::span<const std::string> pairs, FileKind kind,
                                          CharacterRecord& record);

} // namespace tavrin::cli
