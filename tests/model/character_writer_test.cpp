/*
 * Saves edited records through saveCharacterFile and compares the files on disk, byte by byte,
 * with what they were before. A test writes a file, turns it into a SaveRequest with opened, edits
 * the record, calls save, and then looks at the raw bytes or reads the file again. Renaming a
 * creature also appends texts to Dialog.tlk, and to dialogF.tlk when the request names one, so
 * those files are checked along with it. FaultyFileSystem serves the later tests: its log shows
 * the order of the steps, and its injected failures show that an incomplete save leaves the old
 * files in place.
 */
#include "model/character_writer.h"

#include "model/character_reader.h"
#include "tests/model/builders.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace tavrin {
namespace {

using testing::characterFile;
using testing::CreatureBlock;
using testing::creatureFile;
using testing::FaultyFileSystem;
using testing::numberAt;
using testing::readFile;
using testing::TempDir;
using testing::TlkBuilder;
using testing::tlkWithAppended;
using testing::writeFile;

// A block whose every byte differs from its neighbours, so that a stray write shows.
CreatureBlock patterned() {
    // Covers the block from behind the signature up to the slot table offset. Each byte is 7 more
    // than the one before, modulo 256, starting with 8 * 7 + 3 = 59 at offset 8.
    std::string pattern;
    for (int i = 8; i < 0x2B8; ++i)
        pattern += static_cast<char>((i * 7 + 3) & 0xFF);
    CreatureBlock block;
    // The pattern alone would not open: it puts 72 at 0x53, and more than 10 attacks are refused.
    // The item fields are set to an empty list for the same reason, since patterned offsets and
    // counts would point anywhere.
    block.text(8, pattern).u8(0x53, 5).i32(0x2B8, 0).items(724, {}).slotWords(724, {});
    return block;
}

// The bytes the writer may change, as creature offsets and widths (IESDP cre_v1.htm).
const std::vector<std::pair<int, int>> kWrittenFields = {
    {8, 4},   {12, 4},  {20, 4},  {24, 4},  {28, 4},  {32, 4},  {36, 2},  {38, 2},
    {40, 4},  {52, 8},  {60, 8},  {68, 1},  {69, 1},  {72, 2},  {82, 1},  {83, 1},
    {84, 5},  {89, 11}, {100, 2}, {102, 1}, {103, 4}, {110, 8}, {564, 3}, {567, 8},
    {577, 1}, {582, 2}, {624, 1}, {625, 1}, {626, 1}, {627, 1}, {629, 1}, {635, 1}};
// The 13 sound references a character's gender change sets, each 32 bits.
const std::vector<int> kSoundReferences = {188, 192, 196, 200, 236, 240, 244,
                                           268, 272, 276, 292, 296, 300};

// Turns the two offset lists into positions in the file. A creature's offsets are used as they
// are, a character's are moved by the 100 header bytes.
std::set<std::size_t> writtenPositions(FileKind kind) {
    const auto base = static_cast<std::size_t>(CreBaseOf(kind));
    std::set<std::size_t> out;
    for (const auto& [offset, width] : kWrittenFields)
        for (int i = 0; i < width; ++i)
            out.insert(base + static_cast<std::size_t>(offset + i));
    // The sound references and the name are written for a character alone, so for a creature a
    // change in them counts as a stray write.
    if (kind == FileKind::Character) {
        for (int offset : kSoundReferences)
            for (int i = 0; i < 4; ++i)
                out.insert(base + static_cast<std::size_t>(offset + i));
        // The name's 32 bytes lie in the header, so the block's base isn't added.
        for (std::size_t at = 8; at < 40; ++at)
            out.insert(at);
    }
    return out;
}

// Every byte outside the written fields is as it was.
void expectOnlyWrittenFieldsChanged(const std::string& before, const std::string& after,
                                    FileKind kind) {
    // Comes first because the loop reads both strings at the same positions. A failed ASSERT in
    // this helper ends the helper, not the test that called it.
    ASSERT_EQ(after.size(), before.size());
    const auto written = writtenPositions(kind);
    for (std::size_t at = 0; at < before.size(); ++at)
        if (!written.contains(at)) {
            // Stops at the first stray byte, so that a shifted file gives one message and not
            // hundreds.
            ASSERT_EQ(after[at], before[at]) << "byte " << at;
        }
}

// Each test starts with a table of three texts in a new folder. Files of the test's own are
// written before opened is called, and edits are made to the request that it returns.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tlkPath = dir / "Dialog.tlk";
        // Three entries take the references 0 to 2, so the texts of a renamed creature become 3
        // and 4.
        tlkBefore = TlkBuilder().text("Zero").text("Old Long").text("Old Short").bytes();
        writeFile(tlkPath, tlkBefore);
    }

    // Opens the file as the editor does and takes the record as captured unchanged.
    SaveRequest opened(const std::filesystem::path& file) {
        // A table state of its own, so that reading leaves the fixture's tlk, which save works
        // with, untouched.
        DialogTlk reading;
        auto read = readCharacterFile(file, tlkPath, reading);
        EXPECT_TRUE(read);
        SaveRequest request;
        request.currentFile = file;
        // Target and current file are equal, which is a save in place. A test that saves a copy
        // changes the target and leaves currentFile.
        request.target = file;
        request.kind = read->kind;
        request.record = read->record;
        // Runs before the tests make their edits. Afterwards they can rely on PreviousName, which
        // decides whether a creature was renamed.
        prepareForSaving(request.record, read->kind);
        request.tlkPath = tlkPath;
        return request;
    }

    // Records the two callbacks in events, in the order they come: "updating" before an append to
    // the tables, then the error text if it fails. A save that leaves the tables alone records
    // nothing.
    std::expected<CharacterRecord, SaveFailure> save(const SaveRequest& request,
                                                     FileSystem& fs = realFileSystem()) {
        SaveSteps steps;
        steps.beforeTlkAppend = [this] { events.push_back("updating"); };
        steps.tlkAppendFailed = [this](const std::string& text) { events.push_back(text); };
        return saveCharacterFile(request, tlk, steps, fs);
    }

    // Reads the saved file from disk, so that the checks don't depend on the record save returned.
    // If the read fails, an empty record lets the caller's comparisons run on and report.
    CharacterRecord reread(const std::filesystem::path& file) {
        DialogTlk reading;
        auto read = readCharacterFile(file, tlkPath, reading);
        EXPECT_TRUE(read);
        return read ? read->record : CharacterRecord{};
    }

    // Declared before the paths that are built from it. A derived fixture can use it in its own
    // member initialisers, since base members are constructed first.
    TempDir dir;
    std::filesystem::path tlkPath;
    std::string tlkBefore;
    DialogTlk tlk;
    std::vector<std::string> events;
};

// Leaves out the name, Reputation and General, which the tests treat separately. Several values
// test a width or a sign: 250 in an unsigned byte, -50 in a signed one, 0xB000 in 16 bits.
void changeEveryField(CharacterRecord& r) {
    r.XpWorth = -7;
    r.Experience = 8000000;
    r.Gold = 123;
    r.StateFlags = static_cast<std::int32_t>(0x80000800u);
    r.CurrentHp = -3;
    r.MaxHp = 200;
    r.AnimationId = 0xB000;
    // Edits go into the Ref fields. What was read stays in SmallPortrait and LargePortrait, and
    // that is where a new read delivers the stored names.
    r.SmallPortraitRef = "NEWS";
    r.LargePortraitRef = "NEWL";
    r.ArmorClass = -10;
    r.Thac0 = -8;
    r.HideInShadows = 77;
    r.DetectIllusion = 78;
    r.SetTraps = 79;
    r.Attacks = 9;
    r.SavingThrows = {1, 2, 3, 4, 5};
    r.Resistances = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, -50};
    r.Lore = 99;
    r.ThiefSkills = {250, 251, 252, 253};
    r.Proficiencies = {5, 4, 3, 2, 1, 0, 1, 2};
    r.Levels = {40, 30, 20};
    r.Strength = 18;
    r.StrengthBonus = 99;
    r.Intelligence = 3;
    r.Wisdom = 4;
    r.Dexterity = 25;
    r.Constitution = 6;
    r.Charisma = 7;
    r.RacialEnemy = 107;
    r.Specialty = 0x4000;
    r.EnemyAlly = 255;
    r.Race = 2;
    // Class 12 is a ranger, so the racial enemy of 107 set above belongs to the class and is
    // stored as given.
    r.ClassCode = 12;
    r.Gender = 1;
    r.Alignment = 0x11;
}

void expectChangedFields(const CharacterRecord& r, std::uint8_t gender = 1) {
    // Starts from a copy of the record and overwrites the edited fields, so the expected values
    // are stated once, in changeEveryField.
    CharacterRecord expected = r;
    changeEveryField(expected);
    // The character test saves with both genders, so the fixed 1 is replaced by the gender that
    // test used.
    expected.Gender = gender;
    EXPECT_EQ(r.XpWorth, expected.XpWorth);
    EXPECT_EQ(r.Experience, expected.Experience);
    EXPECT_EQ(r.Gold, expected.Gold);
    EXPECT_EQ(r.StateFlags, expected.StateFlags);
    EXPECT_EQ(r.CurrentHp, expected.CurrentHp);
    EXPECT_EQ(r.MaxHp, expected.MaxHp);
    EXPECT_EQ(r.AnimationId, expected.AnimationId);
    // Compared with a literal, because changeEveryField sets the Ref fields and not these. Four
    // letters and four zeros fill the eight bytes.
    EXPECT_EQ(r.SmallPortrait, std::string("NEWS\0\0\0\0", 8));
    EXPECT_EQ(r.LargePortrait, std::string("NEWL\0\0\0\0", 8));
    EXPECT_EQ(r.ArmorClass, expected.ArmorClass);
    EXPECT_EQ(r.Thac0, expected.Thac0);
    EXPECT_EQ(r.HideInShadows, expected.HideInShadows);
    EXPECT_EQ(r.DetectIllusion, expected.DetectIllusion);
    EXPECT_EQ(r.SetTraps, expected.SetTraps);
    EXPECT_EQ(r.Attacks, expected.Attacks);
    EXPECT_EQ(r.SavingThrows, expected.SavingThrows);
    EXPECT_EQ(r.Resistances, expected.Resistances);
    EXPECT_EQ(r.Lore, expected.Lore);
    EXPECT_EQ(r.ThiefSkills, expected.ThiefSkills);
    EXPECT_EQ(r.Proficiencies, expected.Proficiencies);
    EXPECT_EQ(r.Levels, expected.Levels);
    EXPECT_EQ(r.Strength, expected.Strength);
    EXPECT_EQ(r.StrengthBonus, expected.StrengthBonus);
    EXPECT_EQ(r.Intelligence, expected.Intelligence);
    EXPECT_EQ(r.Wisdom, expected.Wisdom);
    EXPECT_EQ(r.Dexterity, expected.Dexterity);
    EXPECT_EQ(r.Constitution, expected.Constitution);
    EXPECT_EQ(r.Charisma, expected.Charisma);
    EXPECT_EQ(r.RacialEnemy, expected.RacialEnemy);
    EXPECT_EQ(r.Specialty, expected.Specialty);
    EXPECT_EQ(r.EnemyAlly, expected.EnemyAlly);
    EXPECT_EQ(r.Race, expected.Race);
    EXPECT_EQ(r.ClassCode, expected.ClassCode);
    EXPECT_EQ(r.Gender, expected.Gender);
    EXPECT_EQ(r.Alignment, expected.Alignment);
}

TEST_F(WriterTest, WritesEveryEditedFieldOfACreatureAndNothingElse) {
    const auto file = dir / "file.cre";
    // The references 1 and 2 give the name "Old Short". It isn't edited, so both references and
    // the table must stay as they are.
    const std::string before = creatureFile(patterned().i32(8, 1).i32(12, 2));
    writeFile(file, before);
    SaveRequest request = opened(file);
    // A copy from before the edits, for the two fields that no edit touches.
    const CharacterRecord read = request.record;
    changeEveryField(request.record);
    auto saved = save(request);
    ASSERT_TRUE(saved);

    const std::string after = readFile(file);
    expectOnlyWrittenFieldsChanged(before, after, FileKind::Creature);
    const CharacterRecord again = reread(file);
    expectChangedFields(again);
    EXPECT_EQ(again.Reputation, read.Reputation); // written back as read
    EXPECT_EQ(again.General, read.General);
    EXPECT_EQ(again.LongNameRef, 1);
    EXPECT_EQ(again.ShortNameRef, 2);
    EXPECT_EQ(readFile(tlkPath), tlkBefore);
    EXPECT_TRUE(events.empty());
    // Also shows that no temporary file or journal is left behind.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Dialog.tlk", "file.cre"}));
}

TEST_F(WriterTest, WritesEveryEditedFieldOfACharacterWithItsNameAndSounds) {
    const auto file = dir / "file.chr";
    // The old name fills all 32 bytes, so an old byte left behind the shorter new name would show.
    const std::string before = characterFile(patterned(), std::string(32, '\x7F'));
    writeFile(file, before);
    std::filesystem::remove(tlkPath); // a character never needs the table
    for (const bool female : {false, true}) {
        SCOPED_TRACE(female ? "female" : "male");
        // The first pass has already saved into the file, so the second needs the old bytes again.
        writeFile(file, before);
        SaveRequest request = opened(file);
        changeEveryField(request.record);
        request.record.Name = "Minsc 7";
        // The pattern leaves 54 in the gender byte, so both 1 and 2 count as a change and set the
        // sounds.
        request.record.Gender = female ? 2 : 1;
        auto saved = save(request);
        ASSERT_TRUE(saved);
        // A character with a name of its own drops its references. The returned record must agree
        // with the -1 in the file at 108 and 112, which are block offsets 8 and 12.
        EXPECT_EQ(saved->LongNameRef, -1);
        EXPECT_EQ(saved->ShortNameRef, -1);

        const std::string after = readFile(file);
        expectOnlyWrittenFieldsChanged(before, after, FileKind::Character);
        EXPECT_EQ(after.substr(8, 32), "Minsc 7" + std::string(25, '\0'));
        EXPECT_EQ(numberAt(after, 108, 4), -1);
        EXPECT_EQ(numberAt(after, 112, 4), -1);
        // In the order of kSoundReferences, for a male character. A female one gets each number
        // plus 13, so the first becomes 108 + 13 = 121.
        const std::vector<int> sounds = {108, 109, 110, 107, 118, 119, 111,
                                         112, 113, 114, 115, 116, 117};
        // The gender changed: whole references, and the sex byte beside the gender.
        for (std::size_t i = 0; i < kSoundReferences.size(); ++i) {
            const auto at = static_cast<std::size_t>(100 + kSoundReferences[i]);
            EXPECT_EQ(numberAt(after, at, 4), sounds[i] + (female ? 13 : 0));
        }
        EXPECT_EQ(numberAt(after, 100 + 0x237, 1, false), female ? 2 : 1);
        EXPECT_EQ(numberAt(after, 100 + 0x275, 1, false), female ? 2 : 1);
        const CharacterRecord again = reread(file);
        expectChangedFields(again, female ? 2 : 1);
        EXPECT_EQ(again.Name, "Minsc 7" + std::string(25, '\0'));
    }
    EXPECT_FALSE(std::filesystem::exists(tlkPath));
}

TEST_F(WriterTest, StoresAnEditedCharacterNameIn32BytesAndLeavesAnUneditedOne) {
    const auto file = dir / "file.chr";
    // Exactly as long as the field, so it is stored without a closing zero. With "ish" added, the
    // last three letters must be lost.
    const std::string letters32 = "Sir Reginald Fairweather of Bael";
    // The old name's bytes behind its zero stay in the file until the name is edited.
    const std::string oldName = std::string("Old name\0left over", 18);
    // A shorter edited name is filled up with zeros, which also clears the old left over bytes.
    // The accented letter must be stored as the single byte 0xEF, giving 5 bytes and 27 zeros. The
    // last case sets the name to what was read, which is no edit, so even the bytes behind the
    // zero remain.
    const struct {
        std::string name;
        std::string stored; // bytes 8 to 39
    } cases[] = {
        {"", std::string(32, '\0')},
        {"Jaheira", "Jaheira" + std::string(25, '\0')},
        {"Sir Reginald Fairweather", "Sir Reginald Fairweather" + std::string(8, '\0')},
        {letters32, letters32},
        {letters32 + "ish", letters32},
        {"Aer\u00efe", "Aer\xef"
                       "e" +
                           std::string(27, '\0')},
        {"Old name", oldName + std::string(14, '\0')}, // unedited: as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = characterFile(patterned(), oldName);
        writeFile(file, before);
        SaveRequest request = opened(file);
        ASSERT_EQ(request.record.Name, "Old name");
        request.record.Name = c.name;
        auto saved = save(request);
        ASSERT_TRUE(saved);
        const std::string after = readFile(file);
        EXPECT_EQ(after.substr(8, 32), c.stored);
        // The first byte behind the name field: a name that is too long must not run into it.
        EXPECT_EQ(after[40], before[40]);
        // The returned name is cut to 32 bytes of the text as given, so the accented letter keeps
        // the form it was entered in.
        EXPECT_EQ(saved->Name, c.name.substr(0, std::min<std::size_t>(c.name.size(), 32)));
        // The name references are -1 once the name is the character's own.
        const bool edited = c.name != "Old name";
        EXPECT_EQ(numberAt(after, 108, 4), edited ? -1 : numberAt(before, 108, 4));
    }
}

TEST_F(WriterTest, KeepsTheRacialEnemyUnlessARangerBecomesAnotherClass) {
    const auto file = dir / "file.cre";
    // The stored enemy is cleared to 0 when the class goes from ranger to something else and the
    // player didn't choose an enemy. Class codes 12 and 18 both count as ranger here, so 18 to 12
    // keeps the 33, and 18 to 1 loses it.
    const struct {
        int classBefore, classAfter, enemySet; // enemySet 0: unchanged
        int stored;
    } cases[] = {
        {12, 12, 0, 33},                      // a ranger stays one
        {18, 12, 0, 33},    {2, 2, 0, 33},    // no ranger: kept as read all the same
        {2, 12, 0, 33},                       // becomes a ranger
        {12, 2, 0, 0},                        // a ranger no more
        {18, 1, 0, 0},      {2, 2, 107, 107}, // set by the player
        {12, 12, 107, 107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.classBefore) + " to " + std::to_string(c.classAfter));
        const std::string before =
            creatureFile(patterned().u8(577, 33).u8(627, static_cast<std::uint8_t>(c.classBefore)));
        writeFile(file, before);
        SaveRequest request = opened(file);
        request.record.ClassCode = static_cast<std::uint8_t>(c.classAfter);
        // Skipped for 0, so the record keeps the 33 that was read and the save has to notice that
        // it wasn't edited.
        if (c.enemySet != 0)
            request.record.RacialEnemy = static_cast<std::uint8_t>(c.enemySet);
        auto saved = save(request);
        ASSERT_TRUE(saved);
        const std::string after = readFile(file);
        EXPECT_EQ(numberAt(after, 577, 1, false), c.stored);
        EXPECT_EQ(saved->RacialEnemy, c.stored);
        // The enemy is one byte wide; a wider write would change this neighbour.
        EXPECT_EQ(after[578], before[578]);
    }
}

TEST_F(WriterTest, AnUnchangedGenderLeavesTheSoundsAndTheSexByte) {
    const auto file = dir / "file.chr";
    // A "no sound" reference of -1 and a mod's reference stay as they are.
    const std::string before =
        characterFile(patterned().i32(0xBC, -1).i32(0xC0, 42023).u8(0x237, 9), "Imoen");
    writeFile(file, before);
    SaveRequest request = opened(file);
    request.record.Gold = 77;
    ASSERT_TRUE(save(request));
    const std::string after = readFile(file);
    EXPECT_EQ(numberAt(after, 100 + 0x1C, 4), 77);
    // Gold is the four bytes from 0x1C in the block. The rest of the file must match, the name and
    // its references included, because neither the name nor the gender was edited.
    for (std::size_t at = 0; at < before.size(); ++at)
        if (at < 100 + 0x1C || at >= 100 + 0x20) {
            ASSERT_EQ(after[at], before[at]) << "byte " << at;
        }
}

TEST_F(WriterTest, StoresPortraitNamesInEightBytes) {
    const auto file = dir / "file.cre";
    writeFile(file, creatureFile(patterned()));
    SaveRequest request = opened(file);
    request.record.SmallPortraitRef = "FIVES";
    request.record.LargePortraitRef = "TENLETTERS";
    ASSERT_TRUE(save(request));
    const std::string after = readFile(file);
    // A short name is filled up with zeros and a long one is cut at eight letters, with no room
    // kept for a closing zero.
    EXPECT_EQ(after.substr(52, 8), std::string("FIVES\0\0\0", 8));
    EXPECT_EQ(after.substr(60, 8), "TENLETTE");
}

TEST_F(WriterTest, ACreatureKeepingItsNameLeavesTheTableAlone) {
    const auto file = dir / "file.cre";
    const std::string before = creatureFile(patterned().i32(8, 1).i32(12, 2));
    writeFile(file, before);
    SaveRequest request = opened(file);
    // Makes sure that the name really came from the table. Otherwise the test could pass without
    // having a name to keep.
    ASSERT_EQ(request.record.Name, "Old Short");
    auto saved = save(request);
    ASSERT_TRUE(saved);
    EXPECT_EQ(readFile(tlkPath), tlkBefore);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(saved->LongNameRef, 1);
    EXPECT_EQ(saved->ShortNameRef, 2);
    // Saved unchanged, the file is byte for byte as it was.
    EXPECT_EQ(readFile(file), before);
}

TEST_F(WriterTest, ARenamedCreatureGetsTwoNewStringsAndTheirReferences) {
    const auto file = dir / "file.cre";
    // The long and the short text are the same except for an empty name, which gets a placeholder
    // as its long text and stays empty as its short one.
    const struct {
        std::string previous, name, longText, shortText;
    } cases[] = {
        {"Old Short", "Xzar", "Xzar", "Xzar"},
        {"Old Short", "", std::string(EmptyNamePlaceholder), ""},
        {"Bob ", "Bob", "Bob", "Bob"}, // a name read with a space is stored trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the three-entry table again: on top of the previous case's two texts the
        // new references would be 5 and 6, not 3 and 4.
        writeFile(tlkPath, tlkBefore);
        const std::string before = creatureFile(patterned().i32(8, 1).i32(12, 2));
        writeFile(file, before);
        events.clear();
        SaveRequest request = opened(file);
        // Set by hand to reach the third case, in which the old and new names differ by one
        // trailing space. That still counts as a rename and appends two texts.
        request.record.PreviousName = c.previous;
        request.record.Name = c.name;
        auto saved = save(request);
        ASSERT_TRUE(saved);
        EXPECT_EQ(events, std::vector<std::string>{"updating"});
        const std::string after = readFile(file);
        EXPECT_EQ(numberAt(after, 8, 4), 3);
        EXPECT_EQ(numberAt(after, 12, 4), 4);
        EXPECT_EQ(saved->LongNameRef, 3);
        EXPECT_EQ(saved->ShortNameRef, 4);
        EXPECT_EQ(readFile(tlkPath),
                  tlkWithAppended({"Zero", "Old Long", "Old Short"}, {c.longText, c.shortText}));
        // The reader prefers the short reference, so an empty name comes back empty and the
        // placeholder isn't shown.
        EXPECT_EQ(reread(file).Name, c.shortText);
        expectOnlyWrittenFieldsChanged(before, after, FileKind::Creature);
    }
}

TEST_F(WriterTest, AFailedAppendStopsTheSaveAndWritesNothing) {
    const auto file = dir / "file.cre";
    const std::string before = creatureFile(patterned().i32(8, 1).i32(12, 2));
    // The second table has no entries, so its data should start right behind the 18-byte header,
    // but it claims to start at 0.
    const struct {
        const char* what;
        std::optional<std::string> table;
        std::string error;
    } cases[] = {
        {"missing table", std::nullopt,
         "Dialog.tlk in " + tlkPath.parent_path().string() + ": No such file or directory."},
        {"table with its data in the wrong place", TlkBuilder().dataOffset(0).data("\n").bytes(),
         " cannot take new texts: its data area starts at 0 instead of 18, behind its 0 entries."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases open the creature without a table, which gives it an empty name. The bad
        // table is put in place after that, so the save is what meets it.
        std::filesystem::remove(tlkPath);
        writeFile(file, before);
        SaveRequest request = opened(file);
        if (c.table)
            writeFile(tlkPath, *c.table);
        events.clear();
        // Differs from the empty name that was read, so an append is due. The changed gold would
        // show in the file if the save went on after the refusal.
        request.record.Name = "Renamed";
        request.record.Gold = 1;
        auto saved = save(request);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().error, make_error_code(SaveRefusal::NameTableRefused));
        // The failure names the table, not the creature file the user was saving.
        EXPECT_EQ(saved.error().file, tlkPath);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], "updating");
        // The message for the bad table starts with its full path, the one for the missing table
        // with its name and folder.
        EXPECT_EQ(events[1], "There has been an error in the program. The specific information "
                             "for this error is as follows:\r" +
                                 (c.table ? tlkPath.string() : "") + c.error);
        EXPECT_EQ(readFile(file), before);
        if (c.table) {
            EXPECT_EQ(readFile(tlkPath), *c.table);
        }
        const std::size_t files = c.table ? 2 : 1;
        // One file if the table was missing, two if it was bad: the save neither created a table
        // nor left a temporary file.
        EXPECT_EQ(dir.names().size(), files);
    }
}

TEST_F(WriterTest, SavesACopyUnderANewNameAndLeavesTheOpenFile) {
    const auto file = dir / "file.cre";
    const std::string before = creatureFile(patterned());
    writeFile(file, before);
#ifndef _WIN32
    ::chmod(file.c_str(), 0604);
#endif
    // Longer than the new content, so writing over it in place without cutting it would leave z
    // bytes at the end.
    writeFile(dir / "copy.cre", std::string(5000, 'z')); // replaced entirely
    SaveRequest request = opened(file);
    request.record.Gold = 999;
    request.target = dir / "copy.cre";
    ASSERT_TRUE(save(request));
    // The open file keeps its old gold, although the record came from it.
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(reread(dir / "copy.cre").Gold, 999);
    expectOnlyWrittenFieldsChanged(before, readFile(dir / "copy.cre"), FileKind::Creature);

    request.target = dir / "new.cre";
    ASSERT_TRUE(save(request));
    EXPECT_EQ(reread(dir / "new.cre").Gold, 999);
#ifndef _WIN32
    // The new file takes its permissions from the open file. 0604 is an unlikely default, so a
    // match shows that they were carried over.
    EXPECT_EQ(std::filesystem::status(dir / "new.cre").permissions(), std::filesystem::perms(0604));
#endif
}

// POSIX file systems: names are compared with case, a file has permission bits, a link is made
// by anyone.
#ifndef _WIN32
TEST_F(WriterTest, NamesDifferingInCaseAreTwoFiles) {
    const auto file = dir / "file.cre";
    const std::string before = creatureFile(patterned());
    writeFile(file, before);
    // Another spelling of the same path counts as the same file, so the comparison isn't one of
    // plain text.
    EXPECT_TRUE(isSameFile(file, dir / "." / "file.cre"));
    EXPECT_FALSE(isSameFile(file, dir / "FILE.CRE"));
    SaveRequest request = opened(file);
    request.record.Gold = 5;
    request.target = dir / "FILE.CRE";
    ASSERT_TRUE(save(request));
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(reread(dir / "FILE.CRE").Gold, 5);
    // Asked again now that both files exist, since the first answer was given while the second was
    // missing.
    EXPECT_FALSE(isSameFile(file, dir / "FILE.CRE"));

    // Saves in place through the other spelling, and this time the open file does change.
    request.target = dir / "." / "file.cre";
    ASSERT_TRUE(save(request));
    EXPECT_EQ(reread(file).Gold, 5);
}

TEST_F(WriterTest, ReplacesTheRealFileBehindALinkAndKeepsItsPermissions) {
    std::filesystem::create_directory(dir / "real");
    const auto real = dir / "real" / "file.cre";
    writeFile(real, creatureFile(patterned()));
    ::chmod(real.c_str(), 0600);
    const auto link = dir / "link.cre";
    // The record is opened and saved through the link. A rename onto the link's own path would put
    // a plain file in its place and leave the real one old, so the writer has to work on the file
    // behind it.
    std::filesystem::create_symlink(real, link);
    SaveRequest request = opened(link);
    request.record.Gold = 77;
    ASSERT_TRUE(save(request));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(reread(real).Gold, 77);
    // The content is replaced by a new file, so the mode has to be copied to it.
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0600));
}
#endif

TEST_F(WriterTest, WritesBothNewFilesAndOnlyThenReplacesTheTableAndTheFile) {
    const auto file = dir / "file.cre";
    writeFile(file, creatureFile(patterned()));
    SaveRequest request = opened(file);
    request.record.Name = "Edwin";
    FaultyFileSystem fs;
    ASSERT_TRUE(save(request, fs));
    const auto& log = fs.log();
    // The position of the entry's first occurrence, or the length of the log if it never occurs.
    const auto at = [&](const std::string& entry) {
        return std::ranges::find(log, entry) - log.begin();
    };
    // The position of the last occurrence, found by searching from the back, or -1 if there is
    // none. It is needed because the folder is flushed more than once.
    const auto last = [&](const std::string& entry) {
        return std::ssize(log) - 1 -
               (std::ranges::find(log.rbegin(), log.rend(), entry) - log.rbegin());
    };
    const std::string flushFolder = "flushFolder " + dir.path().filename().string();
    // tmp1 is the new table, tmp2 the new creature file, tmp3 the old table's second name, tmp4
    // the journal of the two renames, flushed under its own name before the first of them.
    ASSERT_LT(at("remove tmp3"), std::ssize(log));
    EXPECT_LT(at("flush tmp1"), at("create tmp2"));
    // Both new files are complete on disk before the old table gets its second name, which is what
    // it would be put back from.
    EXPECT_LT(at("flush tmp2"), at("link Dialog.tlk tmp3"));
    EXPECT_LT(at("link Dialog.tlk tmp3"), at("flush tmp4"));
    EXPECT_LT(at("flush tmp4"), at("rename tmp4 journal"));
    // The folder is flushed after the journal takes its name and before the first file is
    // replaced, so the journal is on disk before there is anything to undo.
    EXPECT_LT(at("rename tmp4 journal"), at(flushFolder));
    EXPECT_LT(at(flushFolder), at("rename tmp1 Dialog.tlk"));
    // The table goes first. In between, the creature file still has its old references, which the
    // longer table also holds; the other way round it would point at texts that don't exist yet.
    EXPECT_LT(at("rename tmp1 Dialog.tlk"), at("rename tmp2 file.cre"));
    EXPECT_LT(at("rename tmp2 file.cre"), at("remove tmp3"));
    EXPECT_LT(at("remove tmp3"), last(flushFolder));
    // The journal goes last, after the folder flush that makes the renames durable.
    EXPECT_LT(last(flushFolder), at("remove journal"));
}

TEST_F(WriterTest, AFailureAtAnyStepLeavesTheFileAsItWas) {
    const auto file = dir / "file.cre";
    const std::string before = creatureFile(patterned().i32(8, 1).i32(12, 2));
    writeFile(file, before);
    SaveRequest request = opened(file);
    request.record.Name = "Edwin";
    request.record.Gold = 4321;
    // A run without faults counts the calls of each operation, so the loops below can fail each of
    // them in turn and follow the writer if its number of steps changes.
    FaultyFileSystem counting;
    ASSERT_TRUE(save(request, counting));

    for (auto op : testing::kWriteSteps) {
        for (int nth = 1; nth <= counting.calls(op); ++nth) {
            SCOPED_TRACE(std::string(testing::nameOf(op)) + " " + std::to_string(nth));
            // Restores both files for each round. The counting run has already changed them, while
            // the request still holds the edits made against the old ones.
            writeFile(file, before);
            writeFile(tlkPath, tlkBefore);
            FaultyFileSystem fs;
            fs.failAt(op, nth);
            auto saved = save(request, fs);
            ASSERT_FALSE(saved);
            EXPECT_EQ(readFile(file), before);
            // The cleanup has to work after a failure at any of these steps, so no temporary file
            // or journal may remain.
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"Dialog.tlk", "file.cre"}));
            // The table is put back when the file's own rename fails.
            EXPECT_EQ(readFile(tlkPath), tlkBefore);
        }
    }
}

// A game whose Dialog.tlk has a dialogF.tlk beside it, of the same length but its own texts.
class InStepTest : public WriterTest {
protected:
    void SetUp() override {
        // Must come first, as it writes Dialog.tlk and sets tlkPath, which opened needs later.
        WriterTest::SetUp();
        femalePath = dir / "dialogF.tlk";
        // Three entries, like Dialog.tlk, so a reference means the same place in both tables. The
        // different texts show if one table is written over the other.
        femaleBefore = TlkBuilder().text("Null").text("Alte Lange").text("Alte Kurze").bytes();
        writeFile(femalePath, femaleBefore);
        writeFile(file, before);
    }

    SaveRequest renamed() {
        SaveRequest request = opened(file);
        // Naming the second table in the request is what brings it into the save; the requests of
        // the base fixture leave it out.
        request.dialogFTlkPath = femalePath;
        request.record.Name = "Edwin";
        request.record.Gold = 4321;
        return request;
    }

    // Dialog.tlk, dialogF.tlk and the creature file are exactly as they were, and alone.
    void expectNothingChanged() {
        EXPECT_EQ(readFile(tlkPath), tlkBefore);
        EXPECT_EQ(readFile(femalePath), femaleBefore);
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"Dialog.tlk", "dialogF.tlk", "file.cre"}));
    }

    std::filesystem::path femalePath;
    std::string femaleBefore;
    // Built from dir as the fixture is constructed, so it is ready before SetUp writes to it.
    std::filesystem::path file = dir / "file.cre";
    std::string before = creatureFile(patterned().i32(8, 1).i32(12, 2));
};

TEST_F(InStepTest, ARenameAppendsTheSameTwoTextsToBothTables) {
    const struct {
        std::string name, longText, shortText;
    } cases[] = {{"Xzar", "Xzar", "Xzar"}, {"", std::string(EmptyNamePlaceholder), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three files are reset, because the case before has renamed the creature and
        // lengthened both tables.
        writeFile(tlkPath, tlkBefore);
        writeFile(femalePath, femaleBefore);
        writeFile(file, before);
        SaveRequest request = renamed();
        request.record.Name = c.name;
        auto saved = save(request);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->LongNameRef, 3);
        EXPECT_EQ(saved->ShortNameRef, 4);
        EXPECT_EQ(numberAt(readFile(file), 8, 4), 3);
        EXPECT_EQ(numberAt(readFile(file), 12, 4), 4);
        EXPECT_EQ(readFile(tlkPath),
                  tlkWithAppended({"Zero", "Old Long", "Old Short"}, {c.longText, c.shortText}));
        // The new texts take the places 3 and 4 here too, so the one pair of references in the
        // creature file is valid with either table.
        EXPECT_EQ(readFile(femalePath),
                  tlkWithAppended({"Null", "Alte Lange", "Alte Kurze"}, {c.longText, c.shortText}));
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"Dialog.tlk", "dialogF.tlk", "file.cre"}));
    }
}

TEST_F(InStepTest, AnUnchangedNameLeavesBothTablesAlone) {
    SaveRequest request = renamed();
    // Takes back the rename but keeps the gold edit, so there is still something to save, just
    // nothing for the tables.
    request.record.Name = request.record.PreviousName;
    ASSERT_TRUE(save(request));
    EXPECT_EQ(readFile(tlkPath), tlkBefore);
    EXPECT_EQ(readFile(femalePath), femaleBefore);
    EXPECT_TRUE(events.empty());
}

TEST_F(InStepTest, TablesOfDifferentLengthsAreRefusedBeforeAnythingIsWritten) {
    // One table is an entry short and the other an entry too long, since a new text would get
    // different references in the two tables either way.
    const struct {
        std::string female;
        std::string counts; // as the message gives them
    } cases[] = {
        {TlkBuilder().text("Null").text("Lange").bytes(), "3 entries and %F holds 2"},
        {TlkBuilder().text("Null").text("Lange").text("Kurze").text("Mehr").bytes(),
         "3 entries and %F holds 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        // Keeps expectNothingChanged in step with the table this case uses.
        femaleBefore = c.female;
        writeFile(femalePath, femaleBefore);
        events.clear();
        FaultyFileSystem fs;
        auto saved = save(renamed(), fs);
        ASSERT_FALSE(saved);
        std::string counts = c.counts;
        // The path of the scratch folder is known only at run time, so the cases carry a mark that
        // is replaced here.
        counts.replace(counts.find("%F"), 2, femalePath.string());
        EXPECT_EQ(events,
                  (std::vector<std::string>{
                      "updating", "There has been an error in the program. The specific "
                                  "information for this error is as follows:\r" +
                                      tlkPath.string() + " cannot take new texts: it holds " +
                                      counts + ", and the two tables must hold the same number."}));
        // No file was created at all, so the lengths are compared before the first temporary file
        // and there is nothing to clean up.
        EXPECT_EQ(fs.calls(FaultyFileSystem::Op::Create), 0);
        EXPECT_EQ(fs.calls(FaultyFileSystem::Op::Write), 0);
        expectNothingChanged();
    }
}

TEST_F(InStepTest, AFailedRenameOfTheSecondTableOrTheFilePutsTheTablesBack) {
    // tmp1 and tmp2 are the new tables, tmp3 the new file, tmp4 and tmp5 the old tables, tmp6
    // the journal before it takes its name; the journal's rename is the first.
    const struct {
        const char* what;
        int rename;
        std::vector<std::string> putBack;
    } cases[] = {
        {"dialogF.tlk", 3, {"rename tmp4 Dialog.tlk"}},
        {"the creature file", 4, {"rename tmp5 dialogF.tlk", "rename tmp4 Dialog.tlk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFileSystem fs;
        // One call fails and the later ones work, so the renames that put the old tables back
        // succeed.
        fs.failAt(FaultyFileSystem::Op::Rename, c.rename);
        ASSERT_FALSE(save(renamed(), fs));
        std::vector<std::string> renames;
        std::ranges::copy_if(fs.log(), std::back_inserter(renames),
                             [](const std::string& entry) { return entry.starts_with("rename"); });
        std::vector<std::string> expected = {"rename tmp6 journal", "rename tmp1 Dialog.tlk",
                                             "rename tmp2 dialogF.tlk", "rename tmp3 file.cre"};
        // Keeps the renames up to and including the failing one, which is logged as well. For the
        // second table that is three, and the restoring renames follow.
        expected.resize(static_cast<std::size_t>(c.rename));
        expected.insert(expected.end(), c.putBack.begin(), c.putBack.end());
        EXPECT_EQ(renames, expected);
        expectNothingChanged();
    }
}

TEST_F(InStepTest, AFailureAtAnyStepLeavesAllThreeFilesAsTheyWere) {
    // Opened once, before the counting run changes the files, so each round saves the same edit
    // against the same old references.
    const SaveRequest request = renamed();
    FaultyFileSystem counting;
    ASSERT_TRUE(save(request, counting));

    for (auto op : testing::kWriteSteps) {
        for (int nth = 1; nth <= counting.calls(op); ++nth) {
            SCOPED_TRACE(std::string(testing::nameOf(op)) + " " + std::to_string(nth));
            // With a second table the save has more steps, and a fault between its two table
            // renames is among those tried. Each round needs all three old files again.
            writeFile(file, before);
            writeFile(tlkPath, tlkBefore);
            writeFile(femalePath, femaleBefore);
            FaultyFileSystem fs;
            fs.failAt(op, nth);
            ASSERT_FALSE(save(request, fs));
            expectNothingChanged();
        }
    }
}

} // namespace
} // namespace tavrin
