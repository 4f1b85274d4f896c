/*
 * Formats field values as the text a player reads, and parses animation text back into a number.
 * fieldText hands back a text field's string as it is and sends any other field's value through
 * valueText, which chooses the form by field.shown. animationText and animationFromText are
 * inverses over the 32-bit range.
 */
#include "tables/field_text.h"

#include "tables/value_tables.h"

#include <cctype>

namespace tavrin {

// Digits come out lowest first, so each goes in at the front: 0x2B yields B, then 2B. The loop
// tests at its end so that 0 gives "0" and not an empty text.
std::string animationText(std::uint32_t animationId) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[animationId % 16]);
        animationId /= 16;
    } while (animationId != 0);
    return text;
}

std::optional<std::uint32_t> animationFromText(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        // The character functions are undefined for a negative char, which a byte above 127 can
        // be.
        const auto letter = static_cast<unsigned char>(c);
        if (!std::isxdigit(letter))
            return std::nullopt;
        const int digit = std::isdigit(letter) ? c - '0' : std::toupper(letter) - 'A' + 10;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked after every digit, so value stays far below 64-bit overflow however long the
        // text is; leading zeros cost nothing.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::string valueText(const FieldInfo& field, std::int64_t value) {
    switch (field.shown) {
    case FieldShown::Hexadecimal:
        // The cast keeps the low 32 bits, so -1 reads FFFFFFFF.
        return animationText(static_cast<std::uint32_t>(value));
    case FieldShown::Flags:
        return "0x" + animationText(static_cast<std::uint32_t>(value));
    case FieldShown::List:
        if (field.list == CodedList::Specialty &&
            !entryForCode(field.list, static_cast<int>(value)))
            return std::to_string(value);
        return shownText(field.list, static_cast<int>(value));
    case FieldShown::Position: {
        // Here the value is a place in the list, not a code; outside the list the plain number is
        // shown.
        const auto entries = entriesOf(field.list);
        if (value >= 0 && static_cast<std::size_t>(value) < entries.size())
            return std::string(entries[static_cast<std::size_t>(value)]);
        return std::to_string(value);
    }
    case FieldShown::Number:
    case FieldShown::Text:
    case FieldShown::NotShown:
        break;
    }
    return std::to_string(value);
}

std::string fieldText(const FieldInfo& field, const CharacterRecord& record, int index) {
    if (field.isText())
        return record.*field.text;
    return valueText(field, fieldValue(field, record, index));
}

} // namespace tavrin
