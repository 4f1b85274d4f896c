/*
 * Reads the few fields shown of an item or spell from fixed offsets in its raw bytes. Both parsers
 * go the same way: signature, then length, then fields, and the first check that fails returns its
 * message with no partly filled struct.
 */
#include "model/item_spell_resource.h"

#include "model/byte_access.h"

#include <string_view>

namespace tavrin {

namespace {

// The names, descriptions and icons both formats share end with the descriptions at 0x54.
constexpr std::size_t kFieldsEnd = 0x58;

// The field is eight bytes and need not hold a terminator: the view is cut to eight first, and
// when find gives npos, substr keeps them all. The caller must have checked the length.
std::string resourceNameAt(std::span<const char> bytes, std::size_t at) {
    std::string_view name(bytes.data() + at, 8);
    name = name.substr(0, name.find('\0'));
    // A name padded with spaces by some tools is the same name.
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return std::string(name);
}

} // namespace

std::expected<ItemResource, std::string> parseItem(std::span<const char> bytes) {
    // The size is tested first because the view takes eight bytes without asking whether the span
    // has them.
    if (bytes.size() < 8 || std::string_view(bytes.data(), 8) != std::string_view("ITM V1  ", 8))
        return std::unexpected(std::string("is not an ITM V1 file"));
    // The last field read starts at 0x54 and takes four bytes, so this one test covers every
    // offset below.
    if (bytes.size() < kFieldsEnd)
        return std::unexpected(std::string("is cut short before its names"));
    ItemResource item;
    item.unidentifiedName = readU32(bytes, 0x08);
    item.identifiedName = readU32(bytes, 0x0c);
    item.itemType = static_cast<std::uint16_t>(readNumber(bytes, 0x1c, 2, false));
    item.inventoryIcon = resourceNameAt(bytes, 0x3a);
    item.unidentifiedDescription = readU32(bytes, 0x50);
    item.identifiedDescription = readU32(bytes, 0x54);
    return item;
}

std::expected<SpellResource, std::string> parseSpell(std::span<const char> bytes) {
    if (bytes.size() < 8 || std::string_view(bytes.data(), 8) != std::string_view("SPL V1  ", 8))
        return std::unexpected(std::string("is not an SPL V1 file"));
    // The icon ends at 0x3a + 8 = 0x42, well inside this limit.
    if (bytes.size() < kFieldsEnd)
        return std::unexpected(std::string("is cut short before its names"));
    SpellResource spell;
    spell.name = readU32(bytes, 0x08);
    spell.identifiedName = readU32(bytes, 0x0c);
    spell.spellType = static_cast<std::uint16_t>(readNumber(bytes, 0x1c, 2, false));
    spell.level = readU32(bytes, 0x34);
    spell.spellbookIcon = resourceNameAt(bytes, 0x3a);
    spell.description = readU32(bytes, 0x50);
    spell.identifiedDescription = readU32(bytes, 0x54);
    return spell;
}

} // namespace tavrin
