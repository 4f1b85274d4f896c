/*
 * Assembles a complete saved game in one byte string and writes it to disk once it parses. The
 * string starts as a header of zeros; the party's records and creatures, the others, the variables
 * and the journal entry are appended in turn. `at` follows the end of the string, and its value is
 * patched into the header as the offset of a section before that section's bytes arrive.
 * Reordering the steps therefore moves sections without breaking their offsets, provided `at` is
 * brought up to date after each append.
 */
#include "tools/demo_game/demo_save.h"

#include "model/byte_access.h"
#include "model/saved_game.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace tavrin::demo {
namespace {

namespace fs = std::filesystem;

void put(std::string& bytes, std::size_t at, int width, std::int64_t value) {
    writeNumber(std::span<char>(bytes), at, width, value);
}

// Replaces as many bytes as it writes, so the record keeps its size. Shorter text leaves the zeros
// behind it in place; text that fills the width has no terminator.
void putText(std::string& bytes, std::size_t at, std::string_view text, std::size_t width) {
    bytes.replace(at, std::min(width, text.size()), text.substr(0, width));
}

// The creature of a file of Characters: a character file's behind its header.
std::expected<std::string, std::string> creatureOf(const DemoCharacter& who, const fs::path& game) {
    std::ifstream in(game / "Characters" / who.fileName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in)
        return std::unexpected("cannot read " + std::string(who.fileName));
    std::string file = bytes.str();
    return who.isCharacterFile ? file.substr(100) : file;
}

// `who` points at the roster's own entry, so the roster must outlive the lists.
struct Placed {
    const DemoCharacter* who;
    std::string creature;
    bool inParty;
};

} // namespace

std::expected<void, std::string> writeDemoSave(const fs::path& game) {
    std::vector<Placed> party;
    std::vector<Placed> others;
    // Roster order decides the party slots below. The first unreadable character ends the whole
    // call, before anything is written.
    for (const DemoCharacter& who : demoRoster()) {
        auto creature = creatureOf(who, game);
        if (!creature)
            return std::unexpected(creature.error());
        const bool inParty = who.fileName != kDemoOutsider;
        (inParty ? party : others).push_back({&who, std::move(*creature), inParty});
    }

    std::string file(kGamHeaderSize, '\0');
    file.replace(0, 8, kSavedGameSignature);
    // 300 units make an hour here, so a day is 7200 and the value stored is 86400.
    put(file, 0x08, 4, 300 * 24 * 12); // twelve days of game time
    put(file, kGamPartyGoldOffset, 4, kDemoPartyGold);
    putText(file, 0x40, "AR0602", 8);
    // Reputation is stored as ten times its value.
    put(file, 0x54, 4, 10 * kDemoReputation);
    putText(file, 0x58, "AR0602", 8);
    put(file, 0x1C, 2, 0); // the area of Player1
    std::size_t at = kGamHeaderSize;
    // Appends one list: first a block of records for the whole list, then the creatures one behind
    // another. With three characters, the first creature starts right after the third record.
    // Places are kept as offsets because growing the string may move its memory.
    const auto characters = [&](std::vector<Placed>& list, std::size_t offsetField) {
        put(file, offsetField, 4, static_cast<std::int64_t>(at));
        put(file, offsetField + 4, 4, static_cast<std::int64_t>(list.size()));
        const std::size_t records = at;
        file.resize(at + list.size() * kGamCharacterRecordSize, '\0');
        at = file.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::size_t record = records + i * kGamCharacterRecordSize;
            const Placed& placed = list[i];
            // Party members are numbered from 0 in list order; 0xFFFF marks someone outside the
            // party.
            put(file, record + 2, 2, placed.inParty ? static_cast<std::int64_t>(i) : 0xFFFF);
            // `at` still equals the end of the string here, which is where this creature is
            // appended at the end of the pass.
            put(file, record + 4, 4, static_cast<std::int64_t>(at));
            put(file, record + 8, 4, static_cast<std::int64_t>(placed.creature.size()));
            // The file name without its extension, in capitals: Grask.cre becomes GRASK, and
            // *GRASK outside the party. The star counts towards the eight characters.
            std::string resource(placed.who->fileName.substr(0, placed.who->fileName.find('.')));
            for (char& c : resource)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            putText(file, record + kGamRecordResourceName,
                    placed.inParty ? resource : "*" + resource, 8);
            putText(file, record + 0x18, "AR0602", 8);
            put(file, record + 0x20, 2, 400 + 40 * static_cast<std::int64_t>(i));
            put(file, record + 0x22, 2, 300);
            // No quick weapon, spell or item chosen.
            for (std::size_t slot = 0; slot < 4; ++slot)
                put(file, record + 0x8C + 2 * slot, 2, 0xFFFF);
            for (std::size_t slot = 0; slot < 3; ++slot)
                put(file, record + 0xB4 + 2 * slot, 2, 0xFFFF);
            if (placed.inParty)
                putText(file, record + kGamRecordName, placed.who->name, kGamRecordNameWidth);
            file += placed.creature;
            at = file.size();
        }
    };
    characters(party, 0x20);
    put(file, 0x28, 4, static_cast<std::int64_t>(at)); // no party inventory
    characters(others, 0x30);

    // Variables: each 84 bytes, a name and an int value.
    const std::vector<std::pair<std::string_view, std::int32_t>> variables = {
        {"CHAPTER", 2}, {"DEMO_MET_GRASK", 1}};
    put(file, 0x38, 4, static_cast<std::int64_t>(at));
    put(file, 0x3C, 4, static_cast<std::int64_t>(variables.size()));
    for (const auto& [name, value] : variables) {
        std::string entry(84, '\0');
        putText(entry, 0, name, 32);
        put(entry, 0x28, 4, value);
        file += entry;
    }
    at = file.size();
    // One journal entry: string 0, on the first day.
    put(file, 0x50, 4, static_cast<std::int64_t>(at));
    put(file, 0x4C, 4, 1);
    std::string entry(12, '\0');
    put(entry, 4, 4, 300 * 24);
    put(entry, 8, 1, 1);
    put(entry, 0x0A, 1, 1);
    put(entry, 0x0B, 1, 0xFF);
    file += entry;
    at = file.size();
    put(file, 0x6C, 4, static_cast<std::int64_t>(at)); // no stored locations
    put(file, 0x78, 4, static_cast<std::int64_t>(at)); // no pocket plane locations

    // Parsing comes before the disk is touched, so a layout that fails leaves an earlier save as
    // it was.
    if (auto parsed = SavedGame::parse(file); !parsed)
        return std::unexpected("the demo save does not read back: " + parsed.error().text);
    const fs::path folder = game / "save" / kDemoSaveFolder;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return std::unexpected("cannot create " + folder.string() + ": " + error.message());
    std::ofstream out(folder / "BALDUR.gam", std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // Closing flushes the buffered bytes, so a late write error shows up in the check that
    // follows.
    out.close();
    if (!out)
        return std::unexpected("cannot write " + (folder / "BALDUR.gam").string());
    return {};
}

} // namespace tavrin::demo
