#pragma once

#include "model/creature_sections.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrin {

// Decided once, when a file is opened, from its signature; every later decision asks for it.
enum class FileKind { Creature, Character };

// Where the creature block starts: a character file has a 100-byte header in front of it.
constexpr int CreBaseOf(FileKind kind) {
    return kind == FileKind::Character ? 100 : 0;
}

constexpr int kInventorySlots = 38;

// The in-memory copy of every value the editor reads from or writes to the open file.
// Texts are UTF-8; they are Windows-1252 in the file.
struct CharacterRecord {
    std::string Signature;      // the 8 bytes at file offset 0
    std::string InnerSignature; // character file: the 8 bytes at file offset 100
    std::string Name;
    std::string PreviousName; // Name before the last capture; a change renames a creature

    std::int32_t LongNameRef = -1;
    std::int32_t ShortNameRef = -1;
    std::int32_t XpWorth = 0;
    std::int32_t Experience = 0;
    std::int32_t Gold = 0;
    std::int32_t StateFlags = 0; // bit 31 is the sign bit

    std::int16_t CurrentHp = 0;
    std::int16_t MaxHp = 0;
    std::uint32_t AnimationId = 0;

    std::string SmallPortrait; // a file name ("NAMES.bmp") once shown
    std::string LargePortrait;
    std::string SmallPortraitRef; // what the writer stores: the name without ".bmp"
    std::string LargePortraitRef;

    std::uint8_t Reputation = 0;
    std::uint8_t HideInShadows = 0;
    std::int16_t ArmorClass = 0;
    // Signed to the game: a dragon's THAC0 of -8, a vulnerability of -50.
    std::int8_t Thac0 = 0;
    std::uint8_t Attacks = 0;
    std::array<std::int8_t, 5> SavingThrows{};
    std::array<std::int8_t, 11> Resistances{};
    std::uint8_t DetectIllusion = 0;
    std::uint8_t SetTraps = 0;
    std::uint8_t Lore = 0;
    std::array<std::uint8_t, 4>
        ThiefSkills{}; // Open Locks, Move Silently, Find Traps, Pick Pockets
    std::array<std::uint8_t, 8> Proficiencies{};
    std::array<std::uint8_t, 3> Levels{};

    std::uint8_t Sex = 0; // the byte the game's SEX stat reads; kept beside Gender
    std::uint8_t Strength = 0;
    std::uint8_t StrengthBonus = 0;
    std::uint8_t Intelligence = 0;
    std::uint8_t Wisdom = 0;
    std::uint8_t Dexterity = 0;
    std::uint8_t Constitution = 0;
    std::uint8_t Charisma = 0;

    std::uint8_t RacialEnemy = 0;
    std::int16_t Specialty = 0;
    std::uint8_t EnemyAlly = 0;
    std::uint8_t General = 0;
    std::uint8_t Race = 0;
    std::uint8_t ClassCode = 0;
    std::uint8_t Gender = 0;
    std::uint8_t Alignment = 0;

    // The 32-bit values of the file; the item entries are read for display only.
    std::int32_t ItemsOffset = 0;
    std::int32_t ItemCount = 0;
    std::array<std::int16_t, kInventorySlots> SlotItems{};
    std::array<std::string, kInventorySlots> ItemCodes{};
    std::array<std::int16_t, kInventorySlots> ItemStacks{};

    // The variable sections, edited in place; the writer lays them out again when they differ
    // from the file's.
    CreatureSections Sections;

    bool operator==(const CharacterRecord&) const = default;
};

} // namespace tavrin
