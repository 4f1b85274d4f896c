/*
 * Reads a saved game into a list of sections and two lists of characters, and makes new files from
 * them. parse checks the bounds first, so the other methods can cut records and creatures out of
 * the bytes without checking again. withCreature leaves the object as it is and returns a new
 * file; the offsets held here describe the old bytes, so the result has to be parsed again before
 * it is changed further. overlapOf serves both parse and withCreature.
 */
#include "model/saved_game.h"

#include "model/byte_access.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace tavrin {
namespace {

// The fixed description of one header section, from which parse makes a GamSection by reading the
// offset and the count.
struct SectionPlace {
    const char* name;
    std::size_t offsetField;
    std::size_t countField; // 0: no count (one block, or a size not known)
    std::uint32_t entrySize;
};

// The header's offsets, in its order. The familiar info is one block of 400 bytes; the size of
// the familiar extra is not known, so nothing is assumed of it beyond where it starts.
constexpr std::array kSectionPlaces = {
    SectionPlace{"party members", 0x20, 0x24, kGamCharacterRecordSize},
    SectionPlace{"party inventory", 0x28, 0x2C, 20},
    SectionPlace{"characters outside the party", 0x30, 0x34, kGamCharacterRecordSize},
    SectionPlace{"variables", 0x38, 0x3C, 84},
    SectionPlace{"familiar extra", 0x48, 0, 0},
    SectionPlace{"journal", 0x50, 0x4C, 12},
    SectionPlace{"familiar info", 0x68, 0, 400},
    SectionPlace{"stored locations", 0x6C, 0x70, 12},
    SectionPlace{"pocket plane locations", 0x78, 0x7C, 12},
};
constexpr std::size_t kFamiliarResourcesField = 0x48; // inside the familiar info

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    return readU32(bytes, at);
}

// Without a zero, find gives npos and the whole field is kept, so a name may fill its full width.
std::string cutAtZero(std::string_view bytes) {
    return std::string(bytes.substr(0, bytes.find('\0')));
}

// The second number is the first byte after the range: place(100, 20) gives "bytes 100 to 120".
std::string place(std::uint64_t offset, std::uint64_t length) {
    return "bytes " + std::to_string(offset) + " to " + std::to_string(offset + length);
}

struct Region {
    std::uint64_t begin;
    std::uint64_t end;
    std::string what;
};

// The part of a section that lies in the file (the familiar info of a short file is cut).
std::uint64_t sectionLength(const GamSection& section, std::uint64_t fileLength) {
    // Multiplied in 64 bits, because a damaged count times the entry size can exceed 32.
    const std::uint64_t length = std::uint64_t{section.count} * section.entrySize;
    // In a file of 1000 bytes, familiar info at 700 counts 300 bytes instead of 400. An offset
    // past the end gives 0 here, and parse refuses it by the offset itself.
    if (section.offsetField == 0x68)
        return std::min(length, fileLength > section.offset ? fileLength - section.offset : 0);
    return length;
}

} // namespace

std::expected<SavedGame, GamError> SavedGame::parse(std::string bytes) {
    const std::uint64_t length = bytes.size();
    if (!bytes.starts_with(kSavedGameSignature))
        return std::unexpected(GamError{"This is not a saved game (its BALDUR.gam does not begin "
                                        "with \"GAMEV2.0\")."});
    if (length < kGamHeaderSize)
        return std::unexpected(GamError{"The saved game's BALDUR.gam is cut short: it has " +
                                        std::to_string(length) + " bytes, its header " +
                                        std::to_string(kGamHeaderSize) + "."});
    SavedGame game;
    // Sections are added in table order, and later code picks them by position: 0 party members, 2
    // characters outside the party, 6 familiar info. A new or moved row has to keep those
    // positions or change them everywhere.
    for (const SectionPlace& where : kSectionPlaces) {
        GamSection section{where.name, where.offsetField, u32At(bytes, where.offsetField), 0,
                           where.entrySize};
        // Without a count field, a section of known size counts as one block when its offset is
        // not 0. The familiar extra gets count 0 and is not bounds-checked, but withCreature still
        // moves its offset.
        if (where.countField != 0)
            section.count = u32At(bytes, where.countField);
        else
            section.count = section.offset != 0 && where.entrySize != 0 ? 1 : 0;
        const std::uint64_t end = std::uint64_t{section.offset} + sectionLength(section, length);
        // An empty section may have any offset, as nothing is read from it.
        if (section.count != 0 && (section.offset > length || end > length))
            return std::unexpected(
                GamError{"The saved game's BALDUR.gam is damaged: its " + section.name + " (" +
                         place(section.offset, end - section.offset) +
                         ") reach beyond its end (byte " + std::to_string(length) + ")."});
        game.sections_.push_back(std::move(section));
    }
    if (game.sections_[0].count > kGamMaxPartyMembers)
        return std::unexpected(GamError{"The saved game's BALDUR.gam is damaged: it names " +
                                        std::to_string(game.sections_[0].count) +
                                        " party members, a game has at most 6."});

    // The parts that hold offsets the writer changes lie apart: the header, both tables of
    // records and the familiar info.
    std::vector<Region> written = {{0, kGamHeaderSize, "its header"}};
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}, std::size_t{6}}) {
        const GamSection& section = game.sections_[i];
        if (section.count == 0)
            continue;
        const Region region{section.offset, section.offset + sectionLength(section, length),
                            "its " + section.name};
        // Ends are exclusive, so parts may touch: a header of 0 to 180 and a record of 180 to 532
        // do not overlap.
        for (const Region& other : written)
            if (other.begin < region.end && region.begin < other.end)
                return std::unexpected(GamError{
                    "The saved game's BALDUR.gam is damaged: " + region.what + " (" +
                    place(region.begin, region.end - region.begin) + ") overlap " + other.what +
                    " (" + place(other.begin, other.end - other.begin) + ")."});
        written.push_back(region);
    }

    for (const bool inParty : {true, false}) {
        const GamSection& records = game.sections_[inParty ? 0 : 2];
        auto& list = inParty ? game.party_ : game.others_;
        for (std::size_t i = 0; i < records.count; ++i) {
            GamCharacter character;
            character.inParty = inParty;
            character.index = i;
            // The section check above proved that all `count` records lie in the file, so this
            // substr cannot start past the end. With the table at 180, the record of index 2 is at
            // 180 + 704 = 884.
            character.recordOffset = records.offset + i * kGamCharacterRecordSize;
            const std::string_view record =
                std::string_view(bytes).substr(character.recordOffset, kGamCharacterRecordSize);
            character.partyOrder = static_cast<std::uint16_t>(readNumber(record, 2, 2, false));
            character.creatureOffset = readU32(record, kGamRecordCreatureOffset);
            character.creatureSize = readU32(record, kGamRecordCreatureSize);
            character.resourceName = cutAtZero(record.substr(kGamRecordResourceName, 8));
            character.name = cutAtZero(record.substr(kGamRecordName, kGamRecordNameWidth));
            // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap round to 0x10 in 32
            // bits and pass the check.
            const std::uint64_t end =
                std::uint64_t{character.creatureOffset} + character.creatureSize;
            if (end > length)
                return std::unexpected(GamError{
                    "The saved game's BALDUR.gam is damaged: the creature of " +
                    std::string(inParty ? "party member " : "character outside the party ") +
                    std::to_string(i + 1) + " (" +
                    place(character.creatureOffset, character.creatureSize) +
                    ") reaches beyond its end (byte " + std::to_string(length) + ")."});
            list.push_back(std::move(character));
        }
    }
    // Moved only now, since the record views above look into `bytes`. overlapOf needs bytes_ and
    // both complete lists, so the creatures are checked after this.
    game.bytes_ = std::move(bytes);
    // Empty creatures are let through here, so such a game can still be opened; withCreature
    // checks them when one is to be replaced.
    for (const auto* list : {&game.party_, &game.others_})
        for (const GamCharacter& character : *list)
            if (character.creatureSize != 0)
                if (auto overlap = game.overlapOf(character))
                    return std::unexpected(*overlap);
    return game;
}

std::uint32_t SavedGame::partyGold() const {
    return u32At(bytes_, kGamPartyGoldOffset);
}

// The pointer leads into this object's own list, so it lasts no longer than the object.
const GamCharacter* SavedGame::character(bool inParty, std::size_t index) const {
    const auto& list = inParty ? party_ : others_;
    return index < list.size() ? &list[index] : nullptr;
}

// A view into bytes_, not a copy: it must not outlive this object. parse made sure that the range
// lies in the file.
std::string_view SavedGame::creature(const GamCharacter& character) const {
    return std::string_view(bytes_).substr(character.creatureOffset, character.creatureSize);
}

// Nothing else may lie inside a creature, or a replacement of it would lose that, nor a
// creature inside anything else, which a replacement of another would change.
std::optional<GamError> SavedGame::overlapOf(const GamCharacter& character) const {
    const std::uint64_t length = bytes_.size();
    const std::uint64_t begin = character.creatureOffset;
    const std::uint64_t end = begin + character.creatureSize;
    std::vector<Region> regions = {{0, kGamHeaderSize, "its header"}};
    for (const GamSection& section : sections_)
        if (section.count != 0)
            regions.push_back({section.offset, section.offset + sectionLength(section, length),
                               "its " + section.name});
    // The character is told from the others by address, so callers must pass one from this
    // object's lists. A copy would meet its original here and be reported as overlapping it.
    for (const auto* list : {&party_, &others_})
        for (const GamCharacter& other : *list)
            if (&other != &character && other.creatureSize != 0)
                regions.push_back({other.creatureOffset,
                                   std::uint64_t{other.creatureOffset} + other.creatureSize,
                                   "another character's creature"});
    // An empty creature takes the place of one byte, so that it cannot hide in a region.
    const std::uint64_t takenEnd = std::max(end, begin + 1);
    // An empty creature at 700 is tested as 700 to 701: a region of 700 to 800 overlaps it, one of
    // 600 to 700 does not.
    for (const Region& region : regions)
        if (region.begin < takenEnd && begin < region.end)
            return GamError{"The saved game's BALDUR.gam is damaged: the character's creature (" +
                            place(begin, end - begin) + ") overlaps " + region.what + " (" +
                            place(region.begin, region.end - region.begin) + ")."};

    return std::nullopt;
}

std::expected<std::string, GamError>
SavedGame::withCreature(const GamCharacter& character, std::string_view creature,
                        std::optional<std::uint32_t> partyGold) const {
    const std::uint64_t length = bytes_.size();
    const std::uint64_t begin = character.creatureOffset;
    const std::uint64_t end = begin + character.creatureSize;
    // Sizes and offsets are stored in four bytes, so both the creature and the whole new file must
    // stay within 32 bits. The subtraction cannot go below zero, as the old creature lies inside
    // the file.
    if (creature.size() > std::numeric_limits<std::uint32_t>::max() ||
        length - character.creatureSize + creature.size() >
            std::numeric_limits<std::uint32_t>::max())
        return std::unexpected(GamError{"The character does not fit a saved game."});

    // This is the first such check for an empty creature, as parse skips those. It also proves
    // that the header, the records and the familiar info lie outside the bytes being replaced.
    if (auto overlap = overlapOf(character))
        return std::unexpected(*overlap);

    // Every offset of the file, and where it is.
    std::vector<std::size_t> offsetFields;
    // Sections with count 0 are included, so their offsets keep pointing at the same bytes too.
    for (const GamSection& section : sections_)
        offsetFields.push_back(section.offsetField);
    for (const auto* list : {&party_, &others_})
        for (const GamCharacter& other : *list)
            offsetFields.push_back(other.recordOffset + kGamRecordCreatureOffset);
    // The field is counted from the start of the block; 0x48 in the header is a different offset.
    // In a block cut short by the end of the file the field may be missing, hence the length test.
    const GamSection& familiar = sections_[6];
    if (familiar.count != 0 && familiar.offset + kFamiliarResourcesField + 4 <= length)
        offsetFields.push_back(familiar.offset + kFamiliarResourcesField);
    // An offset into the middle of the old creature would have no matching place in the new one.
    // One equal to `begin` stays and one equal to `end` moves with what follows, so those two are
    // allowed.
    for (const std::size_t field : offsetFields) {
        const std::uint64_t value = u32At(bytes_, field);
        if (value > begin && value < end)
            return std::unexpected(
                GamError{"The saved game's BALDUR.gam is damaged: an offset at byte " +
                         std::to_string(field) + " points inside a character's creature."});
    }

    std::string out;
    out.reserve(static_cast<std::size_t>(length - character.creatureSize + creature.size()));
    out.append(bytes_, 0, static_cast<std::size_t>(begin));
    out.append(creature);
    out.append(bytes_, static_cast<std::size_t>(end));
    // Signed, as the new creature may be smaller: 1000 bytes replaced by 900 give -100, and an
    // offset of 5000 becomes 4900.
    const std::int64_t change =
        static_cast<std::int64_t>(creature.size()) - std::int64_t{character.creatureSize};
    // The offset fields all lie outside the creature, so they are found at the same place in
    // the new file when they come before it, and `change` bytes later after it.
    const auto moved = [&](std::size_t field) {
        return field >= end ? static_cast<std::size_t>(static_cast<std::int64_t>(field) + change)
                            : field;
    };
    // Values are read from the old bytes and written to the new ones, so no write affects a later
    // read. With a creature at 2000 to 3000 growing by 200, a field at 3500 that holds 4000 is
    // written at 3700 as 4200. An offset of 0 stays, because the creature lies behind the header
    // and `end` is therefore above 0.
    if (change != 0)
        for (const std::size_t field : offsetFields) {
            const std::uint64_t value = u32At(bytes_, field);
            // The creature's own offset stays, even when it is empty and so ends where it begins.
            if (value >= end && value <= length &&
                field != character.recordOffset + kGamRecordCreatureOffset)
                writeNumber(out, moved(field), 4, static_cast<std::int64_t>(value) + change);
        }
    // Written even when the size is unchanged. The record may lie behind the creature, so its
    // field has to go through `moved` as well.
    writeNumber(out, moved(character.recordOffset + kGamRecordCreatureSize), 4,
                static_cast<std::int64_t>(creature.size()));
    // The gold is in the header, ahead of any creature, so its place does not shift.
    if (partyGold)
        writeNumber(out, kGamPartyGoldOffset, 4, *partyGold);
    return out;
}

std::string SavedGame::characterFile(const GamCharacter& character) const {
    constexpr std::size_t kHeader = 100;
    std::string out(kHeader, '\0');
    out.replace(0, 8, "CHR V2.0");
    const std::string_view record =
        std::string_view(bytes_).substr(character.recordOffset, kGamCharacterRecordSize);
    // All 32 raw bytes are taken from the record instead of `name`, so what follows the first zero
    // is kept as well. They fill 8 to 40, right up to the creature's offset at 0x28.
    out.replace(8, kGamRecordNameWidth, record.substr(kGamRecordName, kGamRecordNameWidth));
    writeNumber(out, 0x28, 4, static_cast<std::int64_t>(kHeader));
    writeNumber(out, 0x2C, 4, character.creatureSize);
    // 0x30 + 52 is 100, so the quick slots end the header exactly and the creature appended next
    // starts at the offset stored above.
    out.replace(0x30, 52, record.substr(kGamRecordQuickSlots, 52));
    out.append(creature(character));
    return out;
}

std::string saveNameOf(std::string_view folderName) {
    const std::size_t digits = static_cast<std::size_t>(
        std::ranges::find_if(folderName,
                             [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); }) -
        folderName.begin());
    // A name of digits alone, or with something other than "-" after them, is returned whole: "12"
    // and "12Bridge" stay. Only the first number goes, so "001-2-Test" gives "2-Test", and "5-"
    // gives an empty name.
    if (digits == 0 || digits >= folderName.size() || folderName[digits] != '-')
        return std::string(folderName);
    return std::string(folderName.substr(digits + 1));
}

} // namespace tavrin
