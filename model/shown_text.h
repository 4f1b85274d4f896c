#pragma once

#include <string_view>

namespace tavrin {

// A text of a file as the window shows it: up to its first zero character.
inline std::string_view cutAtZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Without leading and trailing spaces, as names are read from a file and typed text is taken.
inline std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace tavrin
