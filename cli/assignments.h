#pragma once

#include "model/character_record.h"
#include "model/text_codec.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::cli {

// The message that refuses a word of the command line, saying why.
std::string refusalOf(std::string_view word, std::string_view reason);

// Applies FIELD=VALUE pairs to the record read from a file of this kind, the way the window's
// capture takes its values; without pairs the record is saved as it was read. Returns one
// message for each refused pair; the record is then not to be saved. A name must fit its field
// in the game's encoding; a number must lie in the range the window allows ("Must be between 3
// to 25!"), or with `unchecked` only fit the field.
std::vector<std::string> applyAssignments(std::span<const std::string> pairs, FileKind kind,
                                          CharacterRecord& record, TextEncoding encoding,
                                          bool unchecked = false);

} // namespace tavrin::cli
