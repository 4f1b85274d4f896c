#pragma once

#include <algorithm>
#include <string_view>

namespace tavrin {

// The game's file names and registry names are compared without regard to the case of the
// letters A to Z; every other character equals only itself.
template <typename Char> constexpr Char foldAsciiCase(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
bool equalIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return std::ranges::equal(a, b,
                              [](Char x, Char y) { return foldAsciiCase(x) == foldAsciiCase(y); });
}

// Whether the text ends in the suffix, letters A to Z compared without regard to case (".CHR"
// ends in ".chr").
inline bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// The value of a hexadecimal digit in either case, or -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace tavrin
