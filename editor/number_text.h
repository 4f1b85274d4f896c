#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The text of a box read as a decimal number: spaces around it are ignored, a sign, a fraction
// and an exponent are allowed. Any other text, the empty text included, is not a number.
std::optional<double> numericValue(std::string_view text);

// A box's text as a whole number for a field of the record: a fraction is rounded to the
// nearest whole number, a half to the even neighbour. nullopt when the text is not a number or
// the value does not fit the field.
std::optional<std::uint8_t> textAsByte(std::string_view text);
std::optional<std::int16_t> textAsInt16(std::string_view text);
std::optional<std::int32_t> textAsInt32(std::string_view text);

// AnimationId as the window shows it: upper-case hexadecimal without leading zeros, a negative
// value as its four-digit two's complement (-1 is "FFFF").
std::string animationText(std::int16_t animationId);
// The inverse: hexadecimal digits of either case, no prefix; FFFF gives -1. nullopt for other
// text and for a value that needs more than 16 bits.
std::optional<std::int16_t> animationFromText(std::string_view text);

} // namespace tavrin
