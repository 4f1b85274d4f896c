#pragma once

// A saved game's BALDUR.gam (GAME V2.0): its header, the records of the party members and of
// the characters outside the party with their embedded creatures, and the sections behind
// them. Only what the editor changes is interpreted; every other byte is kept as read.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

inline constexpr std::string_view kSavedGameSignature = "GAMEV2.0";
inline constexpr std::size_t kGamHeaderSize = 0xB4;
inline constexpr std::size_t kGamCharacterRecordSize = 0x160;
inline constexpr std::size_t kGamPartyGoldOffset = 0x18;
inline constexpr std::size_t kGamRecordCreatureOffset = 0x04; // in a character's record
inline constexpr std::size_t kGamRecordCreatureSize = 0x08;
inline constexpr std::size_t kGamRecordResourceName = 0x0C; // 8 bytes
inline constexpr std::size_t kGamRecordQuickSlots = 0x8C;   // 52 bytes, as a CHR's at 0x30
inline constexpr std::size_t kGamRecordName = 0xC0;         // 32 bytes
inline constexpr std::size_t kGamRecordNameWidth = 32;
// Party members past this many are not a game's.
inline constexpr std::size_t kGamMaxPartyMembers = 6;

// A part of the file that a header offset points at.
struct GamSection {
    std::string name;            // "party members", "variables", ...
    std::size_t offsetField = 0; // where in the header its offset is
    std::uint32_t offset = 0;
    std::uint32_t count = 0;     // entries; 1 for a section of one block
    std::uint32_t entrySize = 0; // 0: its size is not known (it runs to what follows)
};

// One character's record and where its creature is.
struct GamCharacter {
    bool inParty = false;
    std::size_t index = 0;        // among the party members or among the others
    std::size_t recordOffset = 0; // of its 352-byte record
    std::uint16_t partyOrder = 0; // 0 to 5 in the party, 0xFFFF outside it
    std::uint32_t creatureOffset = 0;
    std::uint32_t creatureSize = 0;
    std::string resourceName; // the record's 8 bytes at 0x0C, cut at the first zero
    std::string name;         // the record's 32 bytes at 0xC0, cut at the first zero (raw bytes)
};

struct GamError {
    std::string text; // says what is wrong, for the player
};

class SavedGame {
public:
    // Checks the header and that every record and creature lies inside the file.
    static std::expected<SavedGame, GamError> parse(std::string bytes);

    const std::string& bytes() const { return bytes_; }
    std::uint32_t partyGold() const;
    const std::vector<GamCharacter>& party() const { return party_; }
    const std::vector<GamCharacter>& others() const { return others_; }
    // The character of a list, or null when there is none of that number.
    const GamCharacter* character(bool inParty, std::size_t index) const;
    // The sections the header points at, in the header's order.
    const std::vector<GamSection>& sections() const { return sections_; }
    std::string_view creature(const GamCharacter& character) const;

    // The whole file again with the character's creature replaced by `creature` (its size in
    // its record, and every offset that points behind the old creature moved by the change of
    // size) and, when given, the party gold; every other byte as it was.
    std::expected<std::string, GamError>
    withCreature(const GamCharacter& character, std::string_view creature,
                 std::optional<std::uint32_t> partyGold = std::nullopt) const;

    // A character file (CHR V2.0) of the character, as the game's export writes one: the
    // record's name and quick slots in a 100-byte header, then its creature.
    std::string characterFile(const GamCharacter& character) const;

private:
    std::optional<GamError> overlapOf(const GamCharacter& character) const;

    std::string bytes_;
    std::vector<GamCharacter> party_;
    std::vector<GamCharacter> others_;
    std::vector<GamSection> sections_;
};

// A save folder's name without its number: "000000012-Before the Bridge" is
// "Before the Bridge"; a name without a number stays as it is.
std::string saveNameOf(std::string_view folderName);

} // namespace tavrin
