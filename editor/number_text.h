#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The text of a box read as a decimal number: spaces around it are ignored, a sign, a fraction
// and an exponent are allowed. Any other text, the empty text included, is not a number.
std::optional<double> numericValue(std::string_view text);

// A box's text as a whole number between lowest and highest: a fraction is rounded to the
// nearest whole number, a half to the even neighbour. nullopt when the text is not a number or
// the value is outside.
std::optional<std::int64_t> wholeNumberIn(std::string_view text, std::int64_t lowest,
                                          std::int64_t highest);

} // namespace tavrin
