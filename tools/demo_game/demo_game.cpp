/*
 * Builds a Wine prefix holding a small demo game: folders, a string table, resources, five
 * characters with portraits, a saved game and the registry key that points to the game.
 * writeDemoPrefix runs the steps in order and stops at the first one that reports an error,
 * passing its message on. Each character is made in two passes: a bare file with items, spells and
 * proficiencies is laid out byte by byte, then saveCharacterFile writes the fields from recordOf
 * over it. The string table must exist before the first of these saves, as they are given its
 * path.
 */
#include "demo_game.h"

#include "demo_portraits.h"
#include "demo_resources.h"
#include "demo_save.h"
#include "model/byte_access.h"
#include "model/character_writer.h"
#include "model/creature_sections.h"
#include "model/dialog_tlk.h"

#include <array>
#include <fstream>
#include <system_error>

namespace tavrin::demo {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCreatureHeaderSize = 724;
constexpr std::size_t kCharacterHeaderSize = 100;
// 38 slot words, then the selected weapon and its ability.
constexpr std::size_t kSlotTableSize = 80;
constexpr std::size_t kItemEntrySize = 20;

// Classes, races and schools by their codes, each one the value tables show by name.
const std::vector<DemoCharacter> kRoster = {
    {.fileName = "Kaelis.chr",
     .isCharacterFile = true,
     .name = "Kaelis Thornwood",
     .portrait = "TVKAEL",
     .classCode = 12,
     .race = 3,
     .gender = 2,
     .alignment = 0x31,
     .racialEnemy = 129,
     .animation = 0x6111,
     .abilities = {17, 12, 14, 18, 16, 11},
     .level = 9,
     .hitPoints = 74,
     .experience = 250000,
     .gold = 1260,
     .items = {{"LEAT04", 0, 1},
               {"HELM01", 0, 0},
               {"CLCK01", 0, 17},
               {"BOOT01", 0, 8},
               {"SW1H04", 0, 9},
               {"BOW03", 0, 10},
               {"AROW01", 40, 13},
               {"POTN08", 5, 18},
               {"POTN52", 2, 21}},
     .skinColour = 0xd8a88a,
     .hairColour = 0x6b3a1e,
     .clothColour = 0x3d5c2e},
    {.fileName = "Tobin.chr",
     .isCharacterFile = true,
     .name = "Tobin Fenwick",
     .portrait = "TVTOBN",
     .classCode = 7,
     .race = 6,
     .gender = 1,
     .alignment = 0x21,
     .specialty = 1024,
     .animation = 0x6204,
     .abilities = {14, 18, 12, 16, 14, 13},
     .level = 7,
     .hitPoints = 38,
     .experience = 125000,
     .gold = 340,
     .items = {{"LEAT01", 0, 1},
               {"RING06", 0, 4},
               {"SW1H01", 0, 9},
               {"XBOW01", 0, 10},
               {"BOLT01", 30, 13},
               {"SCRL1B", 2, 21},
               {"WAND02", 12, 18}},
     .skinColour = 0xe0b898,
     .hairColour = 0xc9c2b0,
     .clothColour = 0x4a3a78},
    {.fileName = "Odran.cre",
     .name = "Brother Odran",
     .portrait = "TVODRN",
     .classCode = 3,
     .race = 4,
     .gender = 1,
     .alignment = 0x11,
     .enemyAlly = 4,
     .animation = 0x6002,
     .abilities = {16, 10, 18, 9, 17, 12},
     .level = 8,
     .hitPoints = 66,
     .experience = 110000,
     .gold = 75,
     .items = {{"CHAN01", 0, 1},
               {"HELM01", 0, 0},
               {"SHLD01", 0, 2},
               {"AMUL01", 8, 6},
               {"HAMM01", 0, 9},
               {"POTN52", 3, 18}},
     .skinColour = 0xc89478,
     .hairColour = 0x8a3b12,
     .clothColour = 0x70706a},
    {.fileName = "Mirelle.cre",
     .name = "Mirelle Ashgrove",
     .portrait = "TVMIRL",
     .classCode = 1,
     .race = 2,
     .gender = 2,
     .alignment = 0x22,
     .enemyAlly = 4,
     .specialty = 2048,
     .animation = 0x6211,
     .abilities = {9, 18, 13, 17, 12, 15},
     .level = 10,
     .hitPoints = 31,
     .experience = 300000,
     .gold = 510,
     .items = {{"BRAC01", 0, 3},
               {"RING06", 0, 5},
               {"STAF01", 0, 9},
               {"WAND02", 9, 18},
               {"SCRL1B", 3, 22},
               {"POTN08", 4, 19}},
     .skinColour = 0xf0d0bc,
     .hairColour = 0xe2c36a,
     .clothColour = 0x7a1f2b},
    {.fileName = "Grask.cre",
     .name = "Grask the Mauler",
     .portrait = "TVGRSK",
     .classCode = 126,
     .race = 113,
     .gender = 1,
     .alignment = 0x33,
     .enemyAlly = 255,
     .animation = 0x2200,
     .abilities = {19, 8, 7, 10, 18, 5},
     .level = 6,
     .hitPoints = 58,
     .experience = 0,
     .gold = 22,
     // TVTOTEM is a mod's item: only the game's own resources know it.
     .items = {{"AX1H01", 0, 9}, {"MISC01", 1, 21}, {"TVTOTEM", 0, 22}},
     .skinColour = 0x8a9a62,
     .hairColour = 0x2a2418,
     .clothColour = 0x5a4030},
};

// Overwrites width bytes in place. The string must already reach at + width, since a span cannot
// grow it.
void putNumber(std::string& bytes, std::size_t at, int width, std::int64_t value) {
    writeNumber(std::span<char>(bytes), at, width, value);
}

// A creature block with only what the game needs beside the editor's fields: the signature,
// the item entries and slot table, and empty spell and effect lists.
std::string creatureBlock(const DemoCharacter& who) {
    const std::size_t items = who.items.size();
    // The two kinds of file order their tables differently. A character file has the slot table
    // first: Kaelis, with 9 items, gets slots at 724, items at 804 and the end at 984. A creature
    // has the items first: Odran, with 6, gets items at 724, slots at 844 and the end at 924.
    const std::size_t itemsAt = kCreatureHeaderSize + (who.isCharacterFile ? kSlotTableSize : 0);
    const std::size_t slotsAt =
        who.isCharacterFile ? kCreatureHeaderSize : kCreatureHeaderSize + kItemEntrySize * items;
    const std::size_t end = kCreatureHeaderSize + kSlotTableSize + kItemEntrySize * items;
    std::string block(end, '\0');
    block.replace(0, 8, "CRE V1.0");
    // These empty lists all point just past the header. The bytes that are not written here stay
    // zero from the fill above.
    for (const std::size_t list : {0x2A0u, 0x2A8u, 0x2B0u})
        putNumber(block, list, 4, static_cast<std::int64_t>(kCreatureHeaderSize));
    putNumber(block, 0x2B8, 4, static_cast<std::int64_t>(slotsAt));
    putNumber(block, 0x2BC, 4, static_cast<std::int64_t>(itemsAt));
    putNumber(block, 0x2C0, 4, static_cast<std::int64_t>(items));
    // Points past the last byte, as nothing follows the items and slots.
    putNumber(block, 0x2C4, 4, static_cast<std::int64_t>(end));
    // -1 marks a slot as empty; a zero would mean the item at index 0. The 38 words fill 76 of the
    // table's 80 bytes, and the last 4 stay zero.
    for (std::size_t slot = 0; slot < 38; ++slot)
        putNumber(block, slotsAt + 2 * slot, 2, -1);
    for (std::size_t i = 0; i < items; ++i) {
        const DemoItem& item = who.items[i];
        const std::size_t entry = itemsAt + kItemEntrySize * i;
        // Replaces as many bytes as it inserts, so the block keeps its length and the offsets stay
        // right. A code has to end before the count at byte 10 of the entry.
        block.replace(entry, item.code.size(), item.code);
        putNumber(block, entry + 10, 2, item.count);
        // The slot holds the item's index, not its code. Kaelis's BOOT01 is item 3 in slot 8, so
        // the word at 724 + 16 = 740 becomes 3. A slot must lie in 0 to 37 and be used once per
        // character: a second item there would replace the first one's index.
        putNumber(block, slotsAt + 2 * static_cast<std::size_t>(item.slot), 2,
                  static_cast<std::int64_t>(i));
    }
    return block;
}

// A creature file is the bare block; a character file puts a 100-byte header before it, giving the
// block's place and size. The offsets inside the block count from the block's own start, so they
// need no change. Kaelis's file comes to 100 + 984 = 1084 bytes.
std::string skeletonFile(const DemoCharacter& who) {
    const std::string block = creatureBlock(who);
    if (!who.isCharacterFile)
        return block;
    std::string header(kCharacterHeaderSize, '\0');
    header.replace(0, 8, "CHR V2.0");
    putNumber(header, 0x28, 4, static_cast<std::int64_t>(kCharacterHeaderSize));
    putNumber(header, 0x2C, 4, static_cast<std::int64_t>(block.size()));
    return header + block;
}

// The editor's fields, as a player would set them in the window.
CharacterRecord recordOf(const DemoCharacter& who) {
    CharacterRecord r;
    r.Signature = who.isCharacterFile ? "CHR V2.0" : "CRE V1.0";
    r.Name = std::string(who.name);
    r.PreviousName = ""; // a creature gets its name appended to dialog.tlk
    r.SmallPortraitRef = std::string(who.portrait) + "S";
    r.LargePortraitRef = std::string(who.portrait) + "L";
    // Grows with the square of the level: Odran at level 8 is worth 120 * 64 = 7680.
    r.XpWorth = who.isCharacterFile ? 0 : 120 * who.level * who.level;
    r.Experience = who.experience;
    r.Gold = who.gold;
    r.CurrentHp = r.MaxHp = who.hitPoints;
    r.AnimationId = who.animation;
    r.Reputation = 10 * kDemoReputation; // the game stores ten times the reputation
    // The division drops the remainder, so level 9 gives 10 - 4 = 6. The saving throws below halve
    // the level the same way: level 7 takes 3 off each.
    r.ArmorClass = static_cast<std::int16_t>(10 - who.level / 2);
    r.Thac0 = static_cast<std::int8_t>(20 - who.level);
    r.Attacks = who.level > 6 ? 3 : 2;
    r.SavingThrows = {
        static_cast<std::int8_t>(14 - who.level / 2), static_cast<std::int8_t>(15 - who.level / 2),
        static_cast<std::int8_t>(13 - who.level / 2), static_cast<std::int8_t>(16 - who.level / 2),
        static_cast<std::int8_t>(15 - who.level / 2)};
    r.Lore = static_cast<std::uint8_t>(who.level * 3);
    r.Proficiencies = {2, 1, static_cast<std::uint8_t>(who.classCode == 12 ? 3 : 0), 0, 1, 0, 0, 1};
    // Class 7 counts its level in two classes, so Tobin gets 7, 7, 0. The others have only the
    // first.
    r.Levels = {who.level, static_cast<std::uint8_t>(who.classCode == 7 ? who.level : 0), 0};
    // The roster lists abilities in the order strength, intelligence, wisdom, dexterity,
    // constitution, charisma. Kaelis's 18 in fourth place is therefore dexterity.
    r.Strength = who.abilities[0];
    // Only a strength of exactly 18 has a bonus; Grask's 19 gets 0.
    r.StrengthBonus = who.abilities[0] == 18 ? 50 : 0;
    r.Intelligence = who.abilities[1];
    r.Wisdom = who.abilities[2];
    r.Dexterity = who.abilities[3];
    r.Constitution = who.abilities[4];
    r.Charisma = who.abilities[5];
    r.RacialEnemy = who.racialEnemy;
    r.Specialty = who.specialty;
    r.EnemyAlly = who.enemyAlly;
    r.Race = who.race;
    r.ClassCode = who.classCode;
    r.Gender = who.gender;
    r.Alignment = who.alignment;
    return r;
}

std::expected<void, std::string> writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check comes after it: a full disk may show only then. A
    // file that could not be opened fails the same check, because writing to it does nothing but
    // leave the stream failed.
    out.close();
    if (!out)
        return std::unexpected("cannot write " + file.string());
    return {};
}

// A table with the game's string 0, so the names appended after it get references from 1.
std::string startingTlk() {
    constexpr std::string_view kFirstText = "<NO TEXT>";
    // An 18-byte header and one 26-byte entry, then the text. The header gives one entry and text
    // starting at byte 44; the entry gives a length of 9, and its other numbers stay zero. The
    // whole table is 53 bytes.
    std::string tlk(18 + 26, '\0');
    tlk.replace(0, 8, "TLK V1  ");
    putNumber(tlk, 10, 4, 1);
    putNumber(tlk, 14, 4, 18 + 26);
    putNumber(tlk, 18, 2, 1);
    putNumber(tlk, 18 + 22, 4, static_cast<std::int64_t>(kFirstText.size()));
    return tlk + std::string(kFirstText);
}

// Backslashes are doubled because the registry's text format uses them as its escape character.
// The program's name is joined on without a separator, so kDemoGameWindowsPath has to end in a
// backslash itself.
std::string systemReg() {
    std::string escaped;
    for (const char c : kDemoGameWindowsPath) {
        escaped += c;
        if (c == '\\')
            escaped += '\\';
    }
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n"
           "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\BG2Main.exe] "
           "1766400000\n"
           "@=\"" +
           escaped + "BG2Main.exe\"\n\"Path\"=\"" + escaped + "\"\n\n";
}

// Turns the game's Windows path into the folder under drive_c that Wine shows as that path. A path
// such as C:\Games\Demo gives drive_c/Games/Demo.
fs::path gameFolderIn(const fs::path& prefix) {
    fs::path folder = prefix / "drive_c";
    // Drops the drive letter, the colon and the first backslash, so the path has to begin with all
    // three.
    std::string_view rest = kDemoGameWindowsPath.substr(3);
    while (!rest.empty()) {
        const auto end = rest.find('\\');
        folder /= fs::path(rest.substr(0, end));
        // Without a further backslash this was the last part, and clearing the rest ends the loop.
        // A backslash at the end of the path leaves the rest empty too, so no empty part is added.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return folder;
}

std::expected<void, std::string> writePortraits(const DemoCharacter& who, int seed,
                                                const std::vector<fs::path>& folders) {
    // Gender 2 is drawn as a woman and race 4 with a beard, which in this roster is Odran alone.
    // Both sizes share the look and seed.
    const PortraitLook look{.skin = who.skinColour,
                            .hair = who.hairColour,
                            .cloth = who.clothColour,
                            .female = who.gender == 2,
                            .beard = who.race == 4,
                            .seed = seed};
    for (const fs::path& folder : folders) {
        // The suffixes must match those recordOf puts in the portrait fields: TVKAEL becomes
        // TVKAELS and TVKAELL.
        for (const auto& [suffix, size] : {std::pair{"S", kSmallPortrait}, {"L", kLargePortrait}}) {
            const fs::path file = folder / (std::string(who.portrait) + suffix + ".bmp");
            if (!drawPortrait(look, size).save(QString::fromStdString(file.string()), "BMP"))
                return std::unexpected("cannot write " + file.string());
        }
    }
    return {};
}

// Proficiency effects, known and memorised spells by class: what a character of the game has.
std::string withSections(const DemoCharacter& who, const std::string& skeleton) {
    // The creature block begins after the character header, if there is one, and both reading and
    // laying out have to be told where.
    const std::size_t start = who.isCharacterFile ? kCharacterHeaderSize : 0;
    CreatureSections sections = readSections(skeleton, start);
    // Stars each class may have in the unmodded game (data/bg2profs.tv).
    const bool fighter =
        who.classCode == 2 || who.classCode == 12 || who.classCode == 7 || who.classCode == 126;
    const bool cleric = who.classCode == 3;
    using Stars = std::array<std::pair<int, int>, 3>;
    // The first match wins, so classes 7 and 12 get the fighter's stars, while the spells below go
    // by tests of their own. Tobin thus has long sword stars and wizard spells, Kaelis the same
    // stars and priest spells.
    const Stars stars = fighter  ? Stars{{{90, 1}, {104, 2}, {114, 2}}}  // Long Sword, Long Bow
                        : cleric ? Stars{{{101, 1}, {107, 1}, {113, 1}}} // Mace, Sling
                                 : Stars{{{102, 1}, {106, 1}, {96, 1}}}; // Quarterstaff, Dart
    for (const auto& [stat, count] : stars)
        sections.setProficiency(stat, count);
    const bool wizard = who.classCode == 1 || who.classCode == 7;
    const bool priest = who.classCode == 3 || who.classCode == 12;
    if (wizard) {
        for (const auto& [code, level] : {std::pair{"SPWI112", 1}, {"SPWI104", 1}, {"SPWI203", 2}})
            sections.addKnownSpell(code, SpellType::Wizard, level);
        // The same spell twice, so that one spell is memorised more than once; SPWI104 is known
        // but not memorised.
        sections.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
        sections.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
        sections.addMemorizedSpell("SPWI203", SpellType::Wizard, 2);
    }
    if (priest) {
        for (const auto& [code, level] : {std::pair{"SPPR101", 1}, {"SPPR103", 1}, {"SPPR202", 2}})
            sections.addKnownSpell(code, SpellType::Priest, level);
        sections.addMemorizedSpell("SPPR103", SpellType::Priest, 1);
    }
    // If the sections cannot be laid out the skeleton is returned as it was, and the character is
    // still written, without them.
    auto laidOut = layOutSections(skeleton, start, sections);
    return laidOut ? *laidOut : skeleton;
}

std::expected<void, std::string> writeCharacter(const DemoCharacter& who, const fs::path& game) {
    const fs::path file = game / "Characters" / who.fileName;
    // The bare file has to be there first, because the save below names it both as the current
    // file and as the target. The items and spells come from it, as the record carries neither.
    if (auto written = writeBytes(file, withSections(who, skeletonFile(who))); !written)
        return written;
    DialogTlk tlk;
    const SaveRequest request{.currentFile = file,
                              .target = file,
                              .kind =
                                  who.isCharacterFile ? FileKind::Character : FileKind::Creature,
                              .record = recordOf(who),
                              .tlkPath = game / "dialog.tlk"};
    if (!saveCharacterFile(request, tlk, {}))
        return std::unexpected("cannot save " + file.string() + " " + tlk.TlkErrorText);
    return {};
}

} // namespace

// The span looks into kRoster, which lives as long as the program, so callers may keep it.
std::span<const DemoCharacter> demoRoster() {
    return kRoster;
}

std::expected<void, std::string> writeDemoPrefix(const fs::path& prefix) {
    std::error_code error;
    const fs::path game = gameFolderIn(prefix);
    // Made before any file is written, since opening a file for writing creates no folders.
    for (const char* folder : {"Characters", "Portraits", "Override"})
        fs::create_directories(game / folder, error);
    fs::create_directories(prefix / "dosdevices", error);
    if (error)
        return std::unexpected("cannot create " + prefix.string() + ": " + error.message());
    // Looks at the link itself rather than what it leads to, so even a link with a missing target
    // counts as present and is not made again. The relative target is resolved from dosdevices,
    // which lets the prefix be moved as a whole.
    if (!fs::exists(fs::symlink_status(prefix / "dosdevices" / "c:")))
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:", error);
    if (error)
        return std::unexpected("cannot link drive C: " + error.message());

    // Written afresh on each run, dropping names appended by an earlier one. The characters saved
    // below are rewritten as well and append theirs again.
    if (auto written = writeBytes(game / "dialog.tlk", startingTlk()); !written)
        return written;
    if (auto written = writeDemoResources(game); !written)
        return written;
    // Runs from 0 to 4 in roster order, so reordering kRoster changes the seeds the portraits are
    // drawn with.
    int seed = 0;
    for (const DemoCharacter& who : kRoster) {
        // A creature's portraits are read from Override; every picture is offered in Portraits.
        std::vector<fs::path> folders{game / "Portraits"};
        if (!who.isCharacterFile)
            folders.push_back(game / "Override");
        if (auto drawn = writePortraits(who, seed++, folders); !drawn)
            return drawn;
        if (auto saved = writeCharacter(who, game); !saved)
            return saved;
    }
    if (auto saved = writeDemoSave(game); !saved)
        return saved;
    // The registry last: a prefix with the game's key is a finished one.
    return writeBytes(prefix / "system.reg", systemReg());
}

} // namespace tavrin::demo
