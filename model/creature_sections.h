#pragma once

// The variable sections of a creature (known spells, spell memorisation, memorised spells, item
// slots, items, effects), read through the offsets and counts of its header and laid out again
// when one grows or shrinks. Every entry keeps its bytes; fields are read from and written into
// them, so what the program does not understand stays as it was.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

enum class SectionKind {
    KnownSpells,
    MemorizationInfo,
    MemorizedSpells,
    ItemSlots,
    Items,
    Effects
};
inline constexpr int kSectionKinds = 6;

// Header positions, relative to the creature's start.
inline constexpr int kEffectVersionField = 0x33; // 0: EFF V1 entries, 1: EFF V2 entries
inline constexpr int kKnownSpellsOffsetField = 0x2A0;
inline constexpr int kMemorizationOffsetField = 0x2A8;
inline constexpr int kMemorizedOffsetField = 0x2B0;
inline constexpr int kItemSlotsOffsetField = 0x2B8;
inline constexpr int kItemsOffsetField = 0x2BC;
inline constexpr int kEffectsOffsetField = 0x2C4;
inline constexpr int kCreatureHeaderLength = 0x2D4;
// A character file's header: where its creature starts and how long it is.
inline constexpr int kCharacterCreatureOffsetField = 0x28;
inline constexpr int kCharacterCreatureLengthField = 0x2C;

inline constexpr int kKnownSpellSize = 12;
inline constexpr int kMemorizationSize = 16;
inline constexpr int kMemorizedSpellSize = 12;
inline constexpr int kItemSize = 20;
inline constexpr int kItemSlotTableSize = 80; // 38 slot words, the selected weapon and ability
inline constexpr int kEffectV1Size = 48;
inline constexpr int kEffectV2Size = 264;
inline constexpr int kItemSlotCount = 38;
inline constexpr int kProficiencyOpcode = 233;
inline constexpr int kFirstProficiencyStat = 89;
inline constexpr int kLastProficiencyStat = 115;

// The section's name in messages ("the effects").
std::string_view sectionName(SectionKind kind);

// The bytes of one entry and its fields: little-endian numbers and 8-letter codes.
struct SectionEntry {
    std::string raw;

    std::int64_t number(std::size_t at, int width, bool isSigned = false) const;
    void setNumber(std::size_t at, int width, std::int64_t value);
    // The 8 bytes at `at` cut at the first zero byte.
    std::string code(std::size_t at = 0) const;
    // The code's bytes, then zero bytes up to 8; the caller checks it with codeRefusal first.
    void setCode(std::string_view code, std::size_t at = 0);
    bool operator==(const SectionEntry&) const = default;
};

// Why a typed code cannot be stored as an 8-letter code, nullopt when it can. The code is UTF-8;
// the file holds letters, digits and the signs a file name may hold, one byte each.
std::optional<std::string> codeRefusal(std::string_view code);

enum class SpellType { Priest = 0, Wizard = 1, Innate = 2 };
std::optional<SpellType> spellTypeNamed(std::string_view name); // "wizard", "priest", "innate"
std::string_view spellTypeName(SpellType type);

// Field positions inside entries.
namespace entry {
inline constexpr std::size_t SpellLevel = 8; // known spell: level - 1
inline constexpr std::size_t SpellType = 10;
inline constexpr std::size_t MemoLevel = 0; // memorisation info
inline constexpr std::size_t MemoSlots = 2;
inline constexpr std::size_t MemoSlotsAfterEffects = 4;
inline constexpr std::size_t MemoType = 6;
inline constexpr std::size_t MemoFirst = 8;
inline constexpr std::size_t MemoCount = 12;
inline constexpr std::size_t MemorizedFlags = 8; // bit 0: memorised
inline constexpr std::size_t ItemExpiry = 8;
inline constexpr std::size_t ItemCharges = 10; // three words
inline constexpr std::size_t ItemFlags = 16;
} // namespace entry

// Item flags of the format.
inline constexpr std::uint32_t kItemIdentified = 1;
inline constexpr std::uint32_t kItemUnstealable = 2;
inline constexpr std::uint32_t kItemStolen = 4;
inline constexpr std::uint32_t kItemUndroppable = 8;

struct Effect {
    int opcode;
    std::int64_t parameter1;
    std::int64_t parameter2;
    int target;
    int timing;
};

// Where each section lies in the file as read: offsets relative to the creature's start.
struct SectionPlace {
    std::int64_t offset = 0;
    std::int64_t count = 0;
    bool operator==(const SectionPlace&) const = default;
};

struct CreatureSections {
    // Empty when the sections are read and may be edited; otherwise why they are shown read-only
    // (and are never written). Sections not read from a file are never written either.
    std::string problem = "the sections were not read from the file";
    bool effectsV2 = false;
    std::vector<SectionEntry> knownSpells;
    std::vector<SectionEntry> memorization;
    std::vector<SectionEntry> memorized;
    SectionEntry slotTable; // kItemSlotTableSize bytes when readable
    std::vector<SectionEntry> items;
    std::vector<SectionEntry> effects;
    std::array<SectionPlace, kSectionKinds> places{};

    bool editable() const { return problem.empty(); }
    bool operator==(const CreatureSections&) const = default;

    // Items and slots: slot words are -1 or an index into items.
    int itemInSlot(int slot) const; // -1 for an empty slot
    void setItemInSlot(int slot, int item);
    // A new item entry (one charge, identified) in an empty slot; false when the slot holds one.
    bool addItem(int slot, std::string_view code);
    // Removes the slot's item entry and renumbers the slots; false when the slot is empty.
    bool removeItem(int slot);
    // Puts the slot's item into another slot, swapping with what that slot holds.
    bool moveItem(int from, int to);

    // Effects.
    int effectSize() const { return effectsV2 ? kEffectV2Size : kEffectV1Size; }
    Effect effect(std::size_t index) const;
    // Parameter 1 of the first opcode-233 effect of the stat, 0 when there is none.
    std::int64_t proficiency(int stat) const;
    // Sets parameter 1 of the stat's opcode-233 effects, adds one when there is none, and
    // removes them all at 0.
    void setProficiency(int stat, std::int64_t value);

    // Spells. Levels are 1-based here.
    void addKnownSpell(std::string_view code, SpellType type, int level);
    // Removes every known and memorised entry of the code; false when there was none.
    bool removeSpell(std::string_view code);
    bool removeKnownSpell(std::size_t index);
    // The memorisation info of this type and level, added (0 slots) when the file has none.
    std::size_t memorizationFor(SpellType type, int level);
    // A memorised copy of the spell at the end of its level's entries; the info's first index
    // and count, and those of the levels after it, follow.
    void addMemorizedSpell(std::string_view code, SpellType type, int level);
    bool removeMemorizedSpell(std::size_t index);
};

// Reads the sections of the creature that starts at `creatureStart` of the file's bytes. Never
// fails: a malformed layout gives sections with a problem, and what could be read.
CreatureSections readSections(std::string_view file, std::size_t creatureStart);

enum class LayoutFailure { Malformed, Unchanged };

// The file with its sections laid out again from `edited`: sections keep their order, bytes
// between them and after the last stay, offsets and counts follow, and a character file's
// creature length grows or shrinks with them. The original must read without a problem.
std::expected<std::string, LayoutFailure> layOutSections(std::string_view original,
                                                         std::size_t creatureStart,
                                                         const CreatureSections& edited);

// The names players know for stat numbers 89 to 115 ("Long Sword" for 90).
std::string_view proficiencyName(int stat);

// Enhanced Edition packing of parameter 1: bits 0-2 the active class's stars, 3-5 the original.
inline int activeStars(std::int64_t packed) {
    return static_cast<int>(packed & 7);
}
inline int originalStars(std::int64_t packed) {
    return static_cast<int>((packed >> 3) & 7);
}
inline std::int64_t packedStars(int active, int original) {
    return (active & 7) | ((original & 7) << 3);
}

} // namespace tavrin
