#pragma once

#include "model/character_record.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// When the reader fills a field from the file, or the writer stores it.
enum class FieldUse { Always, CreatureFileOnly, Never };

// One position of the creature block. A number field has `count` elements of `width` bytes
// each (little-endian, signed or not); a text field is `width` characters, read into `text`
// and written from `writtenText`.
struct FieldInfo {
    std::string_view name; // the CharacterRecord member
    int creatureOffset;    // the file offset is CreBase plus this
    int width;             // bytes per element
    bool isSigned;
    int count;
    FieldUse read;
    FieldUse written;
    std::int64_t (*get)(const CharacterRecord&, int index); // null for a text field
    void (*set)(CharacterRecord&, int index, std::int64_t value);
    std::string CharacterRecord::*text = nullptr;
    std::string CharacterRecord::*writtenText = nullptr;

    bool isText() const { return text != nullptr; }
    bool usedFor(FieldUse use, FileKind kind) const {
        return use == FieldUse::Always ||
               (use == FieldUse::CreatureFileOnly && kind == FileKind::Creature);
    }
    bool readFor(FileKind kind) const { return usedFor(read, kind); }
    bool writtenFor(FileKind kind) const { return usedFor(written, kind); }
    // The smallest and largest value an element can hold in the file.
    std::int64_t minimum() const;
    std::int64_t maximum() const;
};

// The creature block field map, in creature-offset order: the order of reading and of writing.
std::span<const FieldInfo> fieldMap();
// The entry of the CharacterRecord member of this name (exact case), or null.
const FieldInfo* findField(std::string_view name);

// A number field's element as a signed 64-bit value (a byte field as 0 to 255).
std::int64_t fieldValue(const FieldInfo& field, const CharacterRecord& record, int index = 0);
// Stores the value; the caller keeps it within minimum() and maximum().
void setFieldValue(const FieldInfo& field, CharacterRecord& record, int index, std::int64_t value);

// Positions outside the creature block field map.
inline constexpr std::string_view kCreatureSignature = "CRE V1.0";
inline constexpr std::string_view kCharacterSignature = "CHR V2.0";
inline constexpr std::string_view kExpansionCharacterSignature = "CHR V2.1";
inline constexpr int kSignatureLength = 8;
inline constexpr int kInnerSignatureOffset = 100; // file offset, character file
inline constexpr int kCharacterNameOffset = 8;    // file offset, character file
inline constexpr int kCharacterNameReadWidth = 20;
inline constexpr int kCharacterNameWrittenWidth = 22; // offsets 8 to 29
inline constexpr int kCreatureBlockLength = 0x2C4;  // the block up to the item count, which ends it
inline constexpr int kSlotTableOffsetField = 0x2B8; // 32-bit, relative to CreBase
inline constexpr int kItemEntrySize = 20;
inline constexpr int kItemCodeLength = 8;
inline constexpr int kItemStackOffset = 10;
inline constexpr int kChargeStackOffset = 12; // for codes beginning kChargeStackCode
inline constexpr std::string_view kChargeStackCode = "SW1H99";
inline constexpr int kSlotTableBytes = 2 * kInventorySlots;
inline constexpr int kCharacterSlotTableLead =
    80; // character file: slots start this far before the items
inline constexpr int kMaxAttacks = 10;

// The 13 character sound bytes: the lowest byte of entries of the sound reference table.
struct SoundByte {
    int creatureOffset;
    std::uint8_t value; // raised by kFemaleSoundRaise for a female character
};
std::span<const SoundByte> characterSoundBytes();
inline constexpr std::uint8_t kFemaleSoundRaise = 13;

} // namespace tavrin
