/*
 * Turns FIELD=VALUE words into changes to a character record and collects a refusal for each word
 * that cannot be applied. applyAssignments prepares the record, then gives the words in order to a
 * single Assigner, which splits each one, checks field and index, and hands the value to the
 * setter for a name, a portrait or a number. A setter writes only after its own checks pass, so a
 * refused word changes nothing itself. The other words still take effect, so a caller who wants
 * all or nothing must look at the refusals before using the record.
 */
#include "assignments.h"

#include "model/character_writer.h"
#include "model/field_map.h"
#include "model/shown_text.h"
#include "model/text_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <expected>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace tavrin::cli {
namespace {

using namespace std::string_view_literals;

// Eight digits are 32 bits, so what hexAnimation accepts fits its std::uint32_t.
constexpr int kAnimationMaxHexDigits = 8;

// Names that show prints but that are not in the field map.
constexpr std::array kShownOnly = {"Signature"sv, "InnerSignature"sv, "CreBase"sv,   "Name"sv,
                                   "SlotItems"sv, "ItemCodes"sv,      "ItemStacks"sv};

bool isOneOf(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// A number too large for 64 bits is taken as the largest one of its sign: outside every field.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Tested before the range error, so a long run of digits with a letter behind it is refused as
    // no number rather than taken as the largest one.
    if (text.empty() || stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                     : std::numeric_limits<std::int64_t>::max();
    if (error != std::errc())
        return std::nullopt;
    return value;
}

std::optional<int> index(std::string_view text) {
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The digits are already checked, so wholeNumber has a value here. Without the limit,
    // 4294967296 could be cast to 0 and pass for the first element.
    return static_cast<int>(
        std::min<std::int64_t>(*wholeNumber(text), std::numeric_limits<int>::max()));
}

// "0x" and one to eight hexadecimal digits, as the animation box shows the value.
std::optional<std::int64_t> hexAnimation(std::string_view text) {
    // "0x" alone is refused by its size of 2. The digits are parsed from the third character
    // because from_chars does not take the prefix itself: "0x7F00" gives 32512.
    if (!text.starts_with("0x") || text.size() < 3 || text.size() > 2 + kAnimationMaxHexDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + 2, end, value, 16);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

using Check = std::expected<void, std::string>;

Check fitsField(std::string_view text, std::size_t width, TextEncoding encoding) {
    if (auto refusal = textFieldRefusal(text, width, encoding))
        return std::unexpected(std::move(*refusal));
    return {};
}

// Serves one list of words. It holds the record by reference, so the record must outlive it.
class Assigner {
public:
    Assigner(FileKind kind, CharacterRecord& record, TextEncoding encoding, bool unchecked)
        : kind_(kind), record_(record), encoding_(encoding), unchecked_(unchecked) {}

    Check apply(std::string_view pair) {
        // Only the first "=" divides the word, so "Name=A=B" gives the value "A=B". An empty value
        // is left to the setter to judge.
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return std::unexpected("not of the form FIELD=VALUE");
        std::string_view target = pair.substr(0, equals);
        const std::string_view value = pair.substr(equals + 1);

        std::optional<int> element;
        if (const auto open = target.find('['); open != std::string_view::npos) {
            if (!target.ends_with(']'))
                return std::unexpected("not of the form FIELD=VALUE");
            element = index(target.substr(open + 1, target.size() - open - 2));
            if (!element)
                return std::unexpected("not an index from 0 up");
            target = target.substr(0, open);
        }
        const FieldInfo* field = findField(target);
        // Names from kShownOnly pass this check so that the next one can tell them apart as known
        // but not settable. "Name" passes both: it has no FieldInfo but has a setter of its own.
        if (!field && !isOneOf(kShownOnly, target))
            return std::unexpected("no such field");
        if (field ? field->shown == FieldShown::NotShown : target != "Name")
            return std::unexpected("a field that cannot be set");
        const int count = field ? field->count : 1;
        // A field with a count of 3 needs an index from 0 to 2; one with a count of 1 refuses any
        // index, even [0].
        if (count > 1 ? !element || *element >= count : element.has_value())
            return std::unexpected(count > 1 ? "an index from 0 to " + std::to_string(count - 1) +
                                                   " is needed"
                                             : "a field that takes no index");
        // The entry is made before the value is checked, so a second word for the same element is
        // refused even when the first failed on its value. The index is compared as a number: [1]
        // and [01] are the same element.
        if (!assigned_.emplace(std::string(target), element.value_or(0)).second)
            return std::unexpected("the field is given twice");

        if (!field)
            return setName(value);
        if (field->isText())
            return setPortrait(*field, value);
        return setNumber(*field, element.value_or(0), value);
    }

private:
    Check setName(std::string_view value) {
        const std::string_view name = trimSpaces(value);
        // Only a character file limits the name's width here; npos stands for no limit. The length
        // is judged after trimming, so outer spaces do not count.
        const auto longest = kind_ == FileKind::Character
                                 ? static_cast<std::size_t>(kCharacterNameWidth)
                                 : std::string::npos;
        if (auto fits = fitsField(name, longest, encoding_); !fits)
            return fits;
        record_.Name = name;
        return {};
    }

    // Portraits are resource names, stored one byte a character in every game.
    Check setPortrait(const FieldInfo& field, std::string_view value) {
        if (auto fits =
                fitsField(value, static_cast<std::size_t>(field.width), TextEncoding::Windows1252);
            !fits)
            return fits;
        // The pointer to member in the field's entry picks the string to write, so one setter
        // serves each text field.
        record_.*field.writtenText = value;
        return {};
    }

    Check setNumber(const FieldInfo& field, int element, std::string_view text) {
        auto value = wholeNumber(text);
        // "0x10" fails as a decimal because parsing stops at the "x"; for AnimationId alone it is
        // then read again as 16.
        if (!value && field.name == "AnimationId")
            value = hexAnimation(text);
        if (!value)
            return std::unexpected(
                field.name == "AnimationId"
                    ? "not a whole decimal number nor 0x and one to eight hexadecimal digits"
                    : "not a whole decimal number");
        // The field's own limits hold even when unchecked_ is set; that flag lifts only the
        // narrower range below.
        if (*value < field.minimum() || *value > field.maximum())
            return std::unexpected("outside " + std::to_string(field.minimum()) + " to " +
                                   std::to_string(field.maximum()));
        // The window's range, unless the caller takes any value the field holds.
        const FieldElement* shown = field.element(element);
        if (!unchecked_ && shown != nullptr && shown->range &&
            (*value < shown->range->lowest || *value > shown->range->highest))
            return std::unexpected(rangeFirstLine(*shown->range));
        setFieldValue(field, record_, element, *value);
        return {};
    }

    FileKind kind_;
    CharacterRecord& record_;
    TextEncoding encoding_;
    bool unchecked_;
    std::set<std::pair<std::string, int>> assigned_;
};

} // namespace

// The word is quoted as it was typed: "Foo=1" with "no such field" gives: Refused "Foo=1": no such
// field.
std::string refusalOf(std::string_view word, std::string_view reason) {
    // A range's message ends in its own "!".
    const std::string_view end = reason.ends_with('!') ? "" : ".";
    return "Refused \"" + std::string(word) + "\": " + std::string(reason) + std::string(end);
}

std::vector<std::string> applyAssignments(std::span<const std::string> pairs, FileKind kind,
                                          CharacterRecord& record, TextEncoding encoding,
                                          bool unchecked) {
    // Runs before the first assignment, so nothing it changes in the record can overwrite a value
    // set by a word.
    prepareForSaving(record, kind);
    Assigner assigner(kind, record, encoding, unchecked);
    std::vector<std::string> refusals;
    // A refusal does not end the loop, so the caller learns of all refused words at once, in their
    // order. An empty result means that each word was applied.
    for (const std::string& pair : pairs)
        if (auto applied = assigner.apply(pair); !applied)
            refusals.push_back(refusalOf(pair, applied.error()));
    return refusals;
}

} // namespace tavrin::cli
