/*
 * Turns the text of a box into a number in two stages: a syntax check decides whether the text is
 * a decimal number, and std::from_chars then computes the value. wholeNumberIn builds on
 * numericValue and adds rounding and a range check. A failure at any stage comes back as nullopt.
 */
#include "editor/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavrin {
namespace {

// Blanks and tabs are the only characters removed; a line break stays and fails the syntax check.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with at most one decimal point (at least one digit), then an optional exponent.
bool isUnsignedDecimal(std::string_view text) {
    std::size_t at = 0;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++digits;
        }
    }
    // "5." and ".5" each have a digit and pass; ".", "e5" and the empty text stop here.
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t exponentStart = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        if (at == exponentStart)
            return false;
    }
    return at == text.size();
}

} // namespace

std::optional<double> numericValue(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    // std::from_chars does not accept a leading plus, so the sign is taken off first. A second
    // sign, as in "+-5", then fails the syntax check.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!isUnsignedDecimal(text))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1e999" is well-formed but too large for a double, so it ends here.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int64_t> wholeNumberIn(std::string_view text, std::int64_t lowest,
                                          std::int64_t highest) {
    const std::optional<double> value = numericValue(text);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // to nearest, a half to the even neighbour
    // The range applies to the rounded value: with highest 25, "25.4" gives 25 and passes, while
    // "25.5" gives 26 and fails.
    if (rounded < static_cast<double>(lowest) || rounded > static_cast<double>(highest))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

} // namespace tavrin
