/*
 * Writes an opened file as the text of one JSON object: a few leading values, then every entry of
 * the field map, then the item arrays, and last the text of sectionsJson. Each value is turned
 * into JSON before it is joined, and commas are placed by the length of the text so far. Nothing
 * checks the result afterwards, so each formatter has to return valid JSON.
 */
#include "record_json.h"

#include "cli/command_sections.h"
#include "cli/json.h"
#include "model/field_map.h"
#include "model/shown_text.h"

#include <algorithm>
#include <ranges>
#include <span>
#include <string_view>

namespace tavrin::cli {
namespace {

template <typename Range, typename Format>
std::string jsonArray(const Range& values, Format format) {
    std::string json = "[";
    for (const auto& value : values) {
        if (json.size() > 1)
            json += ", ";
        json += format(value);
    }
    return json + "]";
}

// Each text value of the record goes through cutAtZero before it is quoted; the keys go straight
// to jsonString.
std::string jsonText(std::string_view text) {
    return jsonString(cutAtZero(text));
}

// The order of the tests matters: a field not read for this kind of file is null before its value
// is looked at. A count of 1 gives a bare number, a count of 3 an array of elements 0 to 2.
std::string fieldJson(const FieldInfo& field, const OpenedFile& opened) {
    if (!field.readFor(opened.kind))
        return "null";
    if (field.isText())
        return jsonText(opened.record.*field.text);
    const auto element = [&](int index) {
        return std::to_string(fieldValue(field, opened.record, index));
    };
    if (field.count == 1)
        return element(0);
    return jsonArray(std::views::iota(0, field.count), element);
}

} // namespace

std::string recordJson(const OpenedFile& opened, const GameNames* names) {
    const CharacterRecord& record = opened.record;
    std::string json = "{\n";
    const auto add = [&](std::string_view key, const std::string& value) {
        // The opening brace and its line break are two characters, so only the first member goes
        // without a comma.
        if (json.size() > 2)
            json += ",\n";
        json += "  " + jsonString(key) + ": " + value;
    };
    add("Signature", jsonText(record.Signature));
    add("InnerSignature",
        opened.kind == FileKind::Character ? jsonText(record.InnerSignature) : "null");
    add("CreBase", std::to_string(CreBaseOf(opened.kind)));
    add("Name", jsonText(record.Name));
    for (const FieldInfo& field : fieldMap())
        add(field.name, fieldJson(field, opened));

    const auto number = [](auto value) { return std::to_string(value); };
    // ItemCount is a number from the record and may be negative or too large. Clamped, it keeps
    // first() within the arrays; -1 gives empty ones.
    const auto itemsRead =
        static_cast<std::size_t>(std::clamp(record.ItemCount, 0, kInventorySlots));
    add("SlotItems", jsonArray(record.SlotItems, number));
    add("ItemCodes", jsonArray(std::span(record.ItemCodes).first(itemsRead),
                               [](const std::string& code) { return jsonText(code); }));
    add("ItemStacks", jsonArray(std::span(record.ItemStacks).first(itemsRead), number));
    // The sections' text is joined without add, so a comma before it has to come from that text
    // itself.
    return json + sectionsJson(record, names) + "\n}\n";
}

} // namespace tavrin::cli
