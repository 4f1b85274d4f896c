#pragma once

#include "model/character_reader.h"

#include <string>

namespace tavrin::cli {

struct GameNames;

// The opened file as one JSON object: CreBase and the record's fields in the order of the
// field map, null for a field not read for this kind of file; with the game's names, each item
// and spell has its Name from the game.
std::string recordJson(const OpenedFile& opened, const GameNames* names = nullptr);

} // namespace tavrin::cli
