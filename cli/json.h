#pragma once

#include <string>
#include <string_view>

namespace tavrin::cli {

// A UTF-8 text as a JSON string, quotes included.
std::string jsonString(std::string_view utf8);

} // namespace tavrin::cli
