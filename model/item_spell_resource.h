#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace tavrin {

// What the program shows of an ITM V1 file (the classic games' and the Enhanced Editions'):
// string references into the game's table, and the inventory icon's BAM name.
struct ItemResource {
    std::uint32_t unidentifiedName = 0xffffffffu;
    std::uint32_t identifiedName = 0xffffffffu;
    std::uint32_t unidentifiedDescription = 0xffffffffu;
    std::uint32_t identifiedDescription = 0xffffffffu;
    std::uint16_t itemType = 0;
    std::string inventoryIcon; // empty when none
};

// What the program shows of an SPL V1 file.
struct SpellResource {
    std::uint32_t name = 0xffffffffu;           // the unidentified name, the one shown
    std::uint32_t identifiedName = 0xffffffffu; // usually none
    std::uint32_t description = 0xffffffffu;
    std::uint32_t identifiedDescription = 0xffffffffu;
    std::uint16_t spellType = 0; // 1 wizard, 2 priest, 4 innate...
    std::uint32_t level = 0;
    std::string spellbookIcon; // empty when none
};

// The error says what is wrong (not an ITM V1 file, cut short before its names).
std::expected<ItemResource, std::string> parseItem(std::span<const char> bytes);
std::expected<SpellResource, std::string> parseSpell(std::span<const char> bytes);

} // namespace tavrin
