#pragma once

#include <string_view>

namespace tavrin {

// The title of the error box of the open, save and export commands.
inline constexpr std::string_view kFileErrorTitle = "FILE ERROR";

} // namespace tavrin
