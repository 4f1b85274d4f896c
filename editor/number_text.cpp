#include "editor/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavrin {
namespace {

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

template <class Int> std::optional<Int> wholeNumber(std::string_view text) {
    const std::optional<double> value = numericValue(text);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // to nearest, a half to the even neighbour
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

} // namespace

std::optional<double> numericValue(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!isUnsignedDecimal(text))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::uint8_t> textAsByte(std::string_view text) {
    return wholeNumber<std::uint8_t>(text);
}

std::optional<std::int16_t> textAsInt16(std::string_view text) {
    return wholeNumber<std::int16_t>(text);
}

std::optional<std::int32_t> textAsInt32(std::string_view text) {
    return wholeNumber<std::int32_t>(text);
}

std::string animationText(std::int16_t animationId) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto value = static_cast<std::uint16_t>(animationId);
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value = static_cast<std::uint16_t>(value / 16);
    } while (value != 0);
    return text;
}

std::optional<std::int16_t> animationFromText(std::string_view text) {
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        const int digit =
            isDigit(c) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        value = value * 16 + static_cast<std::uint32_t>(digit);
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

} // namespace tavrin
