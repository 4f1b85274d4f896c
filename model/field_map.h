#pragma once

#include "model/character_record.h"
#include "model/coded_list.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// When the reader fills a field from the file, or the writer stores it.
enum class FieldUse { Always, CreatureFileOnly, Never };

// How a field's value shows to the player: in its box or list, in a message, in a list of
// changes. fieldText() in tables/field_text.h gives that text.
enum class FieldShown {
    Number,      // decimal
    Hexadecimal, // upper-case hexadecimal without leading zeros (the animation)
    Flags,       // 32 bits, shown by the state dialog; as text the unsigned hexadecimal value
    List,        // the entry of the field's list that stores the code, else the number
    Position,    // the entry of the field's list at the value's position (the attacks)
    Text,        // a text field: the portraits
    NotShown,    // in no panel
};

// Inclusive bounds of a value the player types; outside them it is refused with the message
// of rangeMessage(). A value read from the file is never checked.
struct ValueRange {
    std::int64_t lowest;
    std::int64_t highest;
    std::string_view firstLine = {}; // of the message; empty: "Must be between L to H!"
};

// One element of a field as the panels show it.
struct FieldElement {
    std::string_view label;   // its name in the panels ("Gold Pieces", "Fire")
    std::string_view control; // objectName of its box or list ("txtAttributes_13"); empty: none
    std::optional<ValueRange> range = std::nullopt; // none: any value that fits the field
};

// One field of the creature block: where it lies, how it is shown and checked, and its key,
// which is the CharacterRecord member, tavrin-cli's FIELD and the key in show's JSON. A number
// field has `count` elements of `width` bytes each (little-endian, signed or not); a text field
// is `width` characters, read into `text` and written from `writtenText`.
struct FieldInfo {
    std::string_view name; // the key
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
    FieldShown shown = FieldShown::NotShown;
    CodedList list = CodedList::Attacks;         // for List and Position
    std::span<const FieldElement> elements = {}; // `count` of them; empty for NotShown
    bool settable = false;                       // the window edits it, and so may tavrin-cli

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
    // The bytes the field takes in the file.
    int byteCount() const { return isText() ? width : width * count; }
    // The element's entry: its name in the panels, its control and its range.
    const FieldElement* element(int index) const;
    // The element's name in a list of changes: its panel name ("Gold Pieces", "Fire").
    std::string_view label(int index = 0) const;
};

// The creature block field map, in creature-offset order: the order of reading and of writing.
std::span<const FieldInfo> fieldMap();
// The entry of the CharacterRecord member of this name (exact case), or null.
const FieldInfo* findField(std::string_view name);

// The field and element a box or list of the panels stands for, by its objectName.
struct FieldAt {
    const FieldInfo* field = nullptr;
    int index = 0;
    const FieldElement& element() const { return *field->element(index); }
};
std::optional<FieldAt> fieldOfControl(std::string_view objectName);

// A number field's element as a signed 64-bit value (a byte field as 0 to 255).
std::int64_t fieldValue(const FieldInfo& field, const CharacterRecord& record, int index = 0);
// Stores the value; the caller keeps it within minimum() and maximum().
void setFieldValue(const FieldInfo& field, CharacterRecord& record, int index, std::int64_t value);

// The first line of a range's message: "Must be between 3 to 25!".
std::string rangeFirstLine(const ValueRange& range);
// The message a typed value outside the range gets, with the text the box goes back to:
// "Must be between 3 to 25!", an empty line, "The value has been changed", "to a value of 14!".
std::string rangeMessage(const ValueRange& range, std::string_view restoredText);
inline constexpr std::string_view kRangeMessageTitle = "Value Not Valid";

// Positions outside the creature block field map.
inline constexpr std::string_view kCreatureSignature = "CRE V1.0";
inline constexpr std::string_view kCharacterSignature = "CHR V2.0";
inline constexpr std::string_view kExpansionCharacterSignature = "CHR V2.1";
inline constexpr int kSignatureLength = 8;
inline constexpr int kInnerSignatureOffset = 100; // file offset, character file
inline constexpr int kCharacterNameOffset = 8;    // file offset, character file
// The name field of a character file's header, offsets 8 to 39: the one limit of a
// character's name, in bytes (a letter takes one in a classic game, up to four in UTF-8).
inline constexpr int kCharacterNameWidth = 32;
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

// The 13 character sounds: entries of the sound reference table (100 32-bit references from
// creature offset 0xA4) that a gender change sets to the game's own voice lines.
struct CharacterSound {
    int creatureOffset;
    std::int32_t reference; // raised by kFemaleSoundRaise for a female character
};
std::span<const CharacterSound> characterSounds();
inline constexpr std::int32_t kFemaleSoundRaise = 13;
inline constexpr int kSoundReferenceWidth = 4;

} // namespace tavrin
