/*
 * Tests the reading, changing and saving of a saved game, a BALDUR.gam file whose header holds
 * absolute offsets to its parts. The SavedGameTest cases work mainly on bytes in memory: fullGame
 * builds a file, SavedGame::parse checks it and finds its characters, and withCreature returns new
 * bytes with one creature exchanged and the offsets behind it moved. The SavedGamesTest cases go
 * through real folders. There readSavedGame, readMember and saveMember run in that order, because
 * saving compares the file on disk with the game that was read.
 */
#include "model/saved_game.h"

#include "model/character_reader.h"
#include "model/field_map.h"
#include "model/saved_games.h"
#include "tests/model/builders.h"
#include "tests/model/gam_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace tavrin {
namespace {

using namespace std::string_literals;

using testing::CreatureBlock;
using testing::GamBuilder;
using testing::numberAt;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

std::uint32_t u32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(numberAt(bytes, at, 4, false));
}

// The name must be one that findField knows, as its result is dereferenced directly.
int offsetOf(std::string_view field) {
    return findField(field)->creatureOffset;
}

// A creature of a given strength and size; its own gold is 7.
std::string creature(int strength, std::size_t size = 800) {
    // The strength tells one creature from another in comparisons. The gold of 7 differs from the
    // party gold the tests set, so a mix-up of the two shows.
    return CreatureBlock()
        .u8(offsetOf("Strength"), static_cast<std::uint8_t>(strength))
        .i32(offsetOf("Gold"), 7)
        .resize(size)
        .bytes();
}

// Positions in the header that hold offsets into the file. Those that point behind a creature must
// change when its size does.
const std::vector<std::size_t> kOffsetFields = {
    0x28 /* party inventory */,        testing::kGamOthersOffsetField,
    testing::kGamVariablesOffsetField, testing::kGamJournalOffsetField,
    testing::kGamFamiliarOffsetField,  testing::kGamStoredOffsetField,
    testing::kGamPocketOffsetField,    testing::kGamFamiliarExtraField};

// Member i gets strength 10 + i and 800 + 40 * i bytes, so the third has strength 12 and 880
// bytes. The different sizes keep a wrong index or a fixed step between creatures from going
// unnoticed. The two characters outside the party have 800 and 900 bytes.
GamBuilder fullGame(int partySize) {
    GamBuilder game;
    for (int i = 0; i < partySize; ++i)
        game.member(creature(10 + i, 800 + 40 * static_cast<std::size_t>(i)),
                    "Member " + std::to_string(i + 1));
    return game.other(creature(9), "*IMOEN")
        .other(creature(8, 900), "VICONI")
        .variables(5)
        .journal(3)
        .familiar()
        .storedLocations(2)
        .pocketPlane(1)
        .familiarExtra(30);
}

TEST(SavedGameTest, ReadsEveryPartySizeWithTheCharactersOutsideIt) {
    for (int size = 1; size <= 6; ++size) {
        SCOPED_TRACE(size);
        const std::string bytes = fullGame(size).gold(4321).bytes();
        auto game = SavedGame::parse(bytes);
        ASSERT_TRUE(game) << game.error().text;
        EXPECT_EQ(game->partyGold(), 4321u);
        ASSERT_EQ(game->party().size(), static_cast<std::size_t>(size));
        ASSERT_EQ(game->others().size(), 2u);
        for (int i = 0; i < size; ++i) {
            const GamCharacter& member = game->party()[static_cast<std::size_t>(i)];
            EXPECT_EQ(characterLabel(member, TextEncoding::Windows1252),
                      "Member " + std::to_string(i + 1));
            EXPECT_EQ(game->creature(member),
                      creature(10 + i, 800 + 40 * static_cast<std::size_t>(i)));
        }
        // The asterisk of *IMOEN is not part of the label.
        EXPECT_EQ(characterLabel(game->others()[0], TextEncoding::Windows1252), "IMOEN");
        EXPECT_EQ(game->creature(game->others()[1]), creature(8, 900));
        EXPECT_EQ(game->sections().size(), 9u);
    }
}

// Each kind of change of size, for a party member and a character outside the party.
TEST(SavedGameTest, ACreatureThatGrowsOrShrinksMovesEverythingBehindIt) {
    const std::string before = fullGame(3).bytes();
    auto game = SavedGame::parse(before);
    ASSERT_TRUE(game);
    struct Case {
        bool inParty;
        std::size_t index;
        std::int64_t change;
    };
    // The cases cover growing, shrinking, an equal size and a change by a single byte. The member
    // at index 1 has 840 bytes, so the first two cases make it 960 and 800.
    for (const Case c : {Case{true, 1, 120}, Case{true, 1, -40}, Case{true, 2, 0},
                         Case{false, 0, 333}, Case{false, 1, -100}, Case{true, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.inParty << c.index << " " << c.change);
        const GamCharacter& who = *game->character(c.inParty, c.index);
        std::string replaced(game->creature(who));
        // Growing appends x bytes and shrinking cuts the end. The sum is signed so that a negative
        // change works.
        replaced.resize(
            static_cast<std::size_t>(static_cast<std::int64_t>(replaced.size()) + c.change), 'x');
        auto written = game->withCreature(who, replaced);
        ASSERT_TRUE(written) << written.error().text;
        const std::string& after = *written;
        ASSERT_EQ(static_cast<std::int64_t>(after.size()),
                  static_cast<std::int64_t>(before.size()) + c.change);
        const std::size_t end = who.creatureOffset + who.creatureSize;
        // Every header offset behind the creature moved, every one before it stayed.
        for (const std::size_t field : kOffsetFields) {
            // An offset equal to the creature's end belongs to the part directly behind it and has
            // to move. With an end at 5000 and a change of -40, 5000 becomes 4960 while 4200
            // stays.
            const std::int64_t old = u32(before, field);
            EXPECT_EQ(u32(after, field),
                      old >= static_cast<std::int64_t>(end) ? old + c.change : old)
                << "field " << field;
        }
        // Each section's bytes are found, unchanged, where its offset now points.
        const auto sectionAt = [](std::string_view bytes, std::size_t field, std::size_t size) {
            return std::string(bytes.substr(u32(bytes, field), size));
        };
        for (const auto& [field, size] : {std::pair{testing::kGamVariablesOffsetField, 5 * 84},
                                          std::pair{testing::kGamJournalOffsetField, 3 * 12},
                                          std::pair{testing::kGamFamiliarOffsetField, 400},
                                          std::pair{testing::kGamStoredOffsetField, 2 * 12},
                                          std::pair{testing::kGamPocketOffsetField, 12},
                                          std::pair{testing::kGamFamiliarExtraField, 30}}) {
            std::string old = sectionAt(before, field, static_cast<std::size_t>(size));
            std::string now = sectionAt(after, field, static_cast<std::size_t>(size));
            if (field == testing::kGamFamiliarOffsetField) {
                // The familiar resources' offset inside the info moved too.
                EXPECT_EQ(u32(now, 0x48), u32(old, 0x48) + static_cast<std::uint32_t>(c.change));
                // With the moved offset checked on its own, it is taken out of both copies so that
                // the remaining bytes can be compared as they are.
                old.erase(0x48, 4);
                now.erase(0x48, 4);
            }
            EXPECT_EQ(now, old) << "section at field " << field;
        }
        // Every other character's creature is still where its record says.
        auto reread = SavedGame::parse(after);
        // Reading the result again also shows that it passes the parser's checks for overlaps and
        // for parts beyond the end.
        ASSERT_TRUE(reread) << reread.error().text;
        for (const bool inParty : {true, false})
            for (std::size_t i = 0; i < (inParty ? 3u : 2u); ++i) {
                const GamCharacter& other = *reread->character(inParty, i);
                if (inParty == c.inParty && i == c.index)
                    EXPECT_EQ(reread->creature(other), replaced);
                else
                    EXPECT_EQ(reread->creature(other),
                              game->creature(*game->character(inParty, i)));
            }
        // Before the creature, nothing but its record's size changed.
        std::string head = before.substr(0, who.creatureOffset);
        std::string newHead = after.substr(0, who.creatureOffset);
        // The offset fields were checked above and may differ, so they are blanked in both copies.
        for (const std::size_t field : kOffsetFields) {
            head.replace(field, 4, 4, '\0');
            newHead.replace(field, 4, 4, '\0');
        }
        // Bytes 4 to 11 of a record hold the creature's offset and size, which may differ. A
        // record behind the creature is not in the copied heads, and replacing there would throw.
        for (const GamCharacter* record :
             {game->character(true, 0), game->character(true, 1), game->character(true, 2),
              game->character(false, 0), game->character(false, 1)})
            if (record->recordOffset < who.creatureOffset) {
                head.replace(record->recordOffset + 4, 8, 8, '\0');
                newHead.replace(record->recordOffset + 4, 8, 8, '\0');
            }
        EXPECT_TRUE(newHead == head);
    }
}

TEST(SavedGameTest, APartyGoldIsWrittenIntoTheHeaderOnly) {
    const std::string before = fullGame(2).bytes();
    auto game = SavedGame::parse(before);
    ASSERT_TRUE(game);
    const GamCharacter& who = game->party()[0];
    // The creature goes back in unchanged, so a difference can come only from the gold.
    auto after = game->withCreature(who, game->creature(who), 10000);
    ASSERT_TRUE(after);
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != (*after)[i])
            changed.insert(i);
    EXPECT_EQ(u32(*after, 0x18), 10000u);
    // The party gold takes the four bytes 0x18 to 0x1B; the creature's own 7 stays as it is.
    for (const std::size_t at : changed)
        EXPECT_TRUE(at >= 0x18 && at < 0x1C) << at;
}

TEST(SavedGameTest, ADamagedFileIsRefusedWithItsReason) {
    const std::string good = fullGame(2).bytes();
    // Returns a copy of the good file with one 32-bit number overwritten, low byte first, so that
    // each case built with it has a single defect.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    auto game = SavedGame::parse(good);
    ASSERT_TRUE(game);
    const std::size_t record = game->party()[1].recordOffset;
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // Numbers near 2^32 must not wrap. With the offset 0xFFFFFF00 and the second member's 840
    // bytes, a 32-bit sum would be 584, which lies inside the file, so the end has to be computed
    // in a wider type. A party of 7 fits in the file and is refused by the limit of 6, while a
    // count of 0xFFFFFFFF is reported as running past the end.
    const std::vector<Case> cases = {
        {"", "not a saved game"},
        {good.substr(0, 100), "cut short"},
        {"GAMEV1.1" + good.substr(8), "not a saved game"},
        {good.substr(0, good.size() - 200), "beyond its end"},
        {patched(0x24, 7), "at most 6"},
        {patched(0x24, 0xFFFFFFFF), "beyond its end"},
        {patched(0x34, 0x10000000), "beyond its end"},
        {patched(0x3C, 0xFFFFFFFF), "beyond its end"},
        {patched(0x68, 0xFFFFFFF0), "beyond its end"},
        {patched(record + 8, 0xFFFFFFFF), "beyond its end"},
        {patched(record + 4, 0xFFFFFF00), "beyond its end"},
        {patched(0x20, 0x24), "overlap its header"},
        {patched(0x68, u32(good, 0x30) + 8), "overlap its characters outside the party"},
    };
    for (const Case& c : cases) {
        auto refused = SavedGame::parse(c.bytes);
        ASSERT_FALSE(refused) << c.reason;
        EXPECT_NE(refused.error().text.find(c.reason), std::string::npos) << refused.error().text;
    }
}

TEST(SavedGameTest, ACreatureOverlappingAnotherPartIsRefused) {
    const std::string good = fullGame(2).bytes();
    auto game = SavedGame::parse(good);
    ASSERT_TRUE(game);
    const auto withRecord = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const GamCharacter& first = game->party()[0];
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // The first creature grows from 800 to 850 bytes and still ends inside the file, so a check
    // against the file's end would not find it; its range has to be compared with those of the
    // other creatures.
    const std::vector<Case> cases = {
        // Member 1's creature reaching into member 2's.
        {withRecord(first.recordOffset + 8, first.creatureSize + 50),
         "overlaps another character's creature"},
        // A creature over the header, which holds the party gold.
        {withRecord(first.recordOffset + 4, 0), "overlaps its header"},
        // A creature over the variables.
        {withRecord(first.recordOffset + 4, u32(good, testing::kGamVariablesOffsetField)),
         "overlaps its variables"},
    };
    for (const Case& c : cases) {
        auto refused = SavedGame::parse(c.bytes);
        ASSERT_FALSE(refused) << c.reason;
        EXPECT_NE(refused.error().text.find(c.reason), std::string::npos) << refused.error().text;
    }
}

TEST(SavedGameTest, AnExportedMemberIsACharacterFileOfItsCreature) {
    auto game = SavedGame::parse(fullGame(2).bytes());
    ASSERT_TRUE(game);
    const GamCharacter& who = game->party()[1];
    const std::string chr = game->characterFile(who);
    EXPECT_EQ(chr.substr(0, 8), "CHR V2.0");
    // The s suffix keeps the zero behind the name, which a plain literal would lose in the
    // comparison.
    EXPECT_EQ(chr.substr(8, 9), "Member 2\0"s);
    EXPECT_EQ(u32(chr, 0x28), 100u);
    EXPECT_EQ(u32(chr, 0x2C), who.creatureSize);
    // 52 bytes are copied from 0x8C of the member's record to 0x30. As 48 + 52 = 100, they end
    // where the creature begins.
    EXPECT_EQ(chr.substr(0x30, 52), game->bytes().substr(who.recordOffset + 0x8C, 52));
    EXPECT_EQ(chr.substr(100), game->creature(who));
}

// The digits and the hyphen behind them are cut only when both are there: 12 has no hyphen and
// stays whole. A later hyphen, as in Quick-Save, belongs to the name.
TEST(SavedGameTest, ASaveIsNamedWithoutItsNumber) {
    EXPECT_EQ(saveNameOf("000000012-Before the Bridge"), "Before the Bridge");
    EXPECT_EQ(saveNameOf("000000001-Quick-Save"), "Quick-Save");
    EXPECT_EQ(saveNameOf("My Save"), "My Save");
    EXPECT_EQ(saveNameOf("12"), "12");
    EXPECT_EQ(saveNameOf("12-"), "");
}

// Builds save folders inside a temporary folder. The path that save returns is that of the
// BALDUR.gam, not of its folder, and age sets a file's time back so that the order of a list does
// not depend on how fast the files were written.
class SavedGamesTest : public ::testing::Test {
protected:
    // A save folder <kind>/<name> holding the BALDUR.gam.
    std::filesystem::path save(const std::filesystem::path& root, std::string_view name,
                               const std::string& gam) {
        const std::filesystem::path folder = root / name;
        std::filesystem::create_directories(folder);
        writeFile(folder / "BALDUR.gam", gam);
        return folder / "BALDUR.gam";
    }
    void age(const std::filesystem::path& file, int hoursAgo) {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(hoursAgo));
    }
    TempDir dir;
};

TEST_F(SavedGamesTest, ListsTheClassicGamesSavesNewestFirstWithTheirParty) {
    const auto a = save(dir / "save", "000000001-Quick-Save",
                        GamBuilder().member(creature(10), "Kaelis").bytes());
    const auto b =
        save(dir / "MPSave", "000000002-Arena",
             GamBuilder().member(creature(10), "Brom").member(creature(11), "", "*TORV").bytes());
    // The signature is right and the rest is missing, so the save is listed with its reason
    // instead of being dropped.
    const auto c = save(dir / "save", "000000003-Broken", "GAMEV2.0 cut");
    // A folder without a BALDUR.gam is not a save and does not appear in the list.
    std::filesystem::create_directories(dir / "save" / "000000004-Empty");
    // The ages differ from the order of creation and of the names: sorted by time, the list must
    // come out as a, c, b.
    age(a, 1);
    age(b, 3);
    age(c, 2);
    const auto saves = listSaves(classicSaveFolders(dir.path()), TextEncoding::Windows1252);
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].name, "Quick-Save");
    EXPECT_EQ(saves[0].party, std::vector<std::string>{"Kaelis"});
    EXPECT_EQ(saves[0].kind, "save");
    EXPECT_EQ(saves[1].name, "Broken");
    EXPECT_NE(saves[1].error.find("cut short"), std::string::npos);
    EXPECT_EQ(saves[2].name, "Arena");
    // Found without regard to case (Windows names it as asked).
    EXPECT_TRUE(saves[2].kind == "MPSave" || saves[2].kind == "mpsave") << saves[2].kind;
    // The second member has no name, so its label comes from *TORV without the asterisk.
    EXPECT_EQ(saves[2].party, (std::vector<std::string>{"Brom", "TORV"}));
    EXPECT_GT(saves[0].time, saves[1].time);
}

TEST_F(SavedGamesTest, AnEnhancedEditionProfileKeepsSavesInEveryFolderEndingInSave) {
    save(dir / "save", "000000001-A", GamBuilder().member(creature(10), "Zoë").bytes());
    save(dir / "bpsave", "000000001-Pits", GamBuilder().member(creature(10), "B").bytes());
    std::filesystem::create_directories(dir / "characters");
    const auto folders = profileSaveFolders(dir.path());
    // Three folders are returned, though the test makes only two whose names end in save. The list
    // below finds one save in each of those two.
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[2].filename(), "bpsave");
    const auto saves = listSaves(folders, TextEncoding::Utf8);
    ASSERT_EQ(saves.size(), 2u);
}

// The whole journey on files: +3 Strength for the fighter and 10,000 gold for the party.
TEST_F(SavedGamesTest, SavingAMemberChangesOnlyItsFieldsAndTheGoldAndKeepsACopy) {
    const std::string before = fullGame(3).gold(500).bytes();
    const auto gam = save(dir / "save", "000000005-Inn", before);
    auto game = readSavedGame(gam);
    ASSERT_TRUE(game) << game.error().text;
    DialogTlk tlk;
    // There is no none.tlk in the folder; the member is read all the same.
    auto member =
        readMember(*game, game->party()[1], dir / "none.tlk", tlk, TextEncoding::Windows1252);
    ASSERT_TRUE(member) << member.error().text;
    EXPECT_EQ(member->record.Strength, 11);
    // Gold in the record is the party's, taken from the header. The creature's own 7 is kept apart
    // and goes back through the request.
    EXPECT_EQ(member->record.Gold, 500);
    EXPECT_EQ(member->creatureGold, 7);
    EXPECT_EQ(member->record.Name, "Member 2");

    MemberSave request;
    request.gam = gam;
    // The request points at the game instead of copying it, so the game has to live until
    // saveMember returns.
    request.asRead = &*game;
    request.inParty = true;
    request.index = 1;
    request.record = member->record;
    prepareForSaving(request.record, FileKind::Creature);
    request.record.Strength = 14;
    request.record.Gold = 10000;
    request.creatureGold = member->creatureGold;
    request.tlkPath = dir / "none.tlk";
    request.backupsFolder = dir / "backups";
    request.now = 1'800'000'000;
    auto saved = saveMember(request, tlk, {});
    ASSERT_TRUE(saved) << saved.error().text;

    const std::string after = readFile(gam);
    ASSERT_EQ(after.size(), before.size());
    const std::size_t strength =
        game->party()[1].creatureOffset + static_cast<std::size_t>(offsetOf("Strength"));
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.insert(i);
    // 500 is 0x01F4 and 10000 is 0x2710, so the bytes F4 01 become 10 27 and the upper two stay
    // zero. With the strength that makes three changed bytes in the whole file.
    EXPECT_EQ(changed, (std::set<std::size_t>{0x18, 0x19, strength}));
    EXPECT_EQ(u32(after, 0x18), 10000u);
    EXPECT_EQ(static_cast<unsigned char>(after[strength]), 14);
    // The backup folder is named after the save's folder and the time in UTC: 1,800,000,000
    // seconds after the start of 1970 is 08:00:00 on that day.
    EXPECT_EQ(saved->backup, dir / "backups" / "000000005-Inn" / "2027-01-15T08-00-00");
    EXPECT_EQ(readFile(saved->backup / "BALDUR.gam"), before);
    EXPECT_EQ(saved->member.record.Gold, 10000);

    // Put back, the earlier file returns and the one it replaced is kept too.
    auto restored = restoreSaveBackup(saved->backup / "BALDUR.gam", dir / "backups", 1'800'000'100);
    ASSERT_TRUE(restored) << restored.error().text;
    EXPECT_EQ(readFile(gam), before);
    EXPECT_EQ(readFile(*restored / "BALDUR.gam"), after);
}

TEST_F(SavedGamesTest, ASaveChangedOnDiskSinceItWasOpenedIsRefused) {
    const auto gam = save(dir / "save", "000000005-Inn", fullGame(2).bytes());
    auto game = readSavedGame(gam);
    ASSERT_TRUE(game);
    // The file on disk now differs in its party gold from the one that was read, while its length
    // is the same, so a comparison of sizes would not notice the change.
    const std::string meanwhile = fullGame(2).gold(1).bytes();
    writeFile(gam, meanwhile);
    DialogTlk tlk;
    auto member =
        readMember(*game, game->party()[0], dir / "none.tlk", tlk, TextEncoding::Windows1252);
    ASSERT_TRUE(member);
    MemberSave request;
    request.gam = gam;
    request.asRead = &*game;
    request.inParty = true;
    request.record = member->record;
    prepareForSaving(request.record, FileKind::Creature);
    request.backupsFolder = dir / "backups";
    auto saved = saveMember(request, tlk, {});
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().text.find("changed on disk"), std::string::npos);
    EXPECT_EQ(readFile(gam), meanwhile);
    // The refusal has to come before the backup is made.
    EXPECT_FALSE(std::filesystem::exists(dir / "backups"));
}

TEST_F(SavedGamesTest, AnExportedMemberReadsBackAsACharacterFile) {
    const auto gam = save(dir / "save", "000000005-Inn", fullGame(2).bytes());
    auto game = readSavedGame(gam);
    ASSERT_TRUE(game);
    ASSERT_TRUE(exportCharacterFile(*game, game->party()[1], dir / "member.chr"));
    DialogTlk tlk;
    auto opened = readCharacterFile(dir / "member.chr", dir / "none.tlk", tlk);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind, FileKind::Character);
    // The name may come with zero bytes behind it. Without one, find gives npos and substr keeps
    // the whole name.
    EXPECT_EQ(opened->record.Name.substr(0, opened->record.Name.find('\0')), "Member 2");
    EXPECT_EQ(opened->record.Strength, 11);
}

// A read-only save folder, a full disk, a save folder that vanished: whichever step fails, the
// BALDUR.gam stays as it was and the save folder holds nothing new.
TEST_F(SavedGamesTest, AFailureAtAnyStepLeavesBaldurGamAsItWas) {
    const std::string before = fullGame(2).bytes();
    const auto gam = save(dir / "save", "000000005-Inn", before);
    auto game = readSavedGame(gam);
    ASSERT_TRUE(game);
    DialogTlk tlk;
    auto member =
        readMember(*game, game->party()[0], dir / "none.tlk", tlk, TextEncoding::Windows1252);
    ASSERT_TRUE(member);
    MemberSave request;
    request.gam = gam;
    request.asRead = &*game;
    request.inParty = true;
    request.record = member->record;
    request.record.PreviousName = request.record.Name;
    request.record.Strength = 18;
    request.record.Gold = 10000;
    request.creatureGold = member->creatureGold;
    request.tlkPath = dir / "none.tlk";
    request.backupsFolder = dir / "backups";
    testing::FaultyFileSystem counting;
    // The run without a failure counts the calls to be failed below, and its result is the file
    // that a successful save has to give.
    ASSERT_TRUE(saveMember(request, tlk, {}, counting));
    const std::string after = readFile(gam);
    int failures = 0;
    for (auto op : testing::kWriteSteps)
        for (int nth = 1; nth <= counting.calls(op); ++nth) {
            SCOPED_TRACE(std::string(testing::nameOf(op)) + " " + std::to_string(nth));
            // Each pass starts from the old file and without backups, because a save that
            // succeeded before it has changed both.
            writeFile(gam, before);
            std::filesystem::remove_all(dir / "backups");
            testing::FaultyFileSystem fs;
            fs.failAt(op, nth);
            auto saved = saveMember(request, tlk, {}, fs);
            // A failed step need not fail the save. What counts is that the answer and the files
            // agree: on success the new file is whole and the backup holds the old one.
            if (saved) {
                EXPECT_EQ(readFile(gam), after);
                EXPECT_EQ(readFile(saved->backup / "BALDUR.gam"), before);
                continue;
            }
            ++failures;
            EXPECT_FALSE(saved.error().text.empty());
            EXPECT_EQ(readFile(gam), before);
            // The folder must list this one file, so no half-written temporary file may stay
            // behind.
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(gam.parent_path()))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"BALDUR.gam"});
        }
    // Guards against loops that pass without having seen a single failed save.
    EXPECT_GT(failures, 0);

    std::filesystem::remove_all(gam.parent_path());
    auto vanished = saveMember(request, tlk, {});
    ASSERT_FALSE(vanished);
    EXPECT_NE(vanished.error().text.find("cannot be read"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(gam.parent_path()));
}

} // namespace
} // namespace tavrin
