#pragma once

#include "model/character_record.h"
#include "model/field_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// A field's element as the player sees it: the number in its box, the animation in
// hexadecimal, a list's entry text (or its number where the list has no entry), a portrait's
// name. The undo list, messages and tavrin-cli use it beside the panels.
std::string fieldText(const FieldInfo& field, const CharacterRecord& record, int index = 0);
// The same for a value that is not in a record.
std::string valueText(const FieldInfo& field, std::int64_t value);

// The animation as the window shows it: upper-case hexadecimal without leading zeros.
std::string animationText(std::uint32_t animationId);
// The inverse: hexadecimal digits of either case, no prefix; nullopt for other text and for a
// value beyond 32 bits.
std::optional<std::uint32_t> animationFromText(std::string_view text);

} // namespace tavrin
