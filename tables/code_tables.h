#pragma once

#include "model/file_system.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct ItemCode {
    std::string Code; // UTF-8, converted from the file's Windows-1252
    std::int16_t Kind = 0;
    std::string Description;
};

struct SpellCode {
    std::string Code;
    std::int16_t LevelCode = 0; // the file's second field minus 1
    std::string SpellName;
};

struct ItemCodeTable {
    std::vector<ItemCode> records;
};

struct SpellCodeTable {
    std::vector<SpellCode> records;
};

// Read bg2items.tv (at most 5001 records) and bg2spells.tv (at most 501 records). False on
// any failure: a missing or unreadable file, a record cut short, one record too many. The
// records read before a failure stay in the table.
bool LoadItemCodeTable(const std::filesystem::path& file, ItemCodeTable& table,
                       FileSystem& fs = realFileSystem());
bool LoadSpellCodeTable(const std::filesystem::path& file, SpellCodeTable& table,
                        FileSystem& fs = realFileSystem());

inline constexpr std::string_view kNoItemDescription = "Manual Entry - No Description --->";

// The description of the first record whose code equals the code exactly (letter case
// counts), else kNoItemDescription.
std::string_view FindItemDescription(const ItemCodeTable& table, std::string_view code);

} // namespace tavrin
