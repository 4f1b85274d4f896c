/*
 * Builds creature and character files byte by byte, writes them into a scratch folder, reads them
 * back through readCharacterFile, and checks the record or the failure that comes out. The
 * fixture's open method is the usual path: bytes to disk, then the reader, with the fixture's
 * DialogTlk collecting what the name lookup asked for and got. A test that needs names from a
 * table calls writeTable before open, because the lookup happens during the read. Good files are
 * checked field by field with expectEveryField, against the values everyField planted; refused
 * files are checked by their OpenFailure value.
 */
#include "model/character_reader.h"

#include "tests/model/builders.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using testing::characterFile;
using testing::CreatureBlock;
using testing::creatureFile;
using testing::Item;
using testing::TempDir;
using testing::TlkBuilder;
using testing::writeFile;

// The test framework builds a new fixture for each test, so each starts with an empty folder and
// an unused DialogTlk. A test that doesn't call writeTable therefore runs with Dialog.tlk missing.
class ReaderTest : public ::testing::Test {
protected:
    // Gives the reader a table path whether or not a table was written. The default name ends in
    // .cre even where the bytes are a character's, which is harmless because the kind is taken
    // from the signature.
    std::expected<OpenedFile, OpenFailure> open(std::string_view bytes,
                                                std::string_view name = "file.cre") {
        writeFile(dir / name, bytes);
        return readCharacterFile(dir / name, dir / "Dialog.tlk", tlk);
    }
    // Must run before open in a test that expects a name from the table.
    void writeTable(const TlkBuilder& table) { writeFile(dir / "Dialog.tlk", table.bytes()); }

    TempDir dir;
    // Keeps what the last lookup left behind: the references asked for, the texts found, and
    // whether it failed. Tests seed it to see whether a read touches it.
    DialogTlk tlk;
};

// Every field at its creature offset, each with its own value.
CreatureBlock everyField() {
    // Neighbouring fields get different values, so a read at a shifted offset or of the wrong
    // width shows up as a wrong number in expectEveryField.
    CreatureBlock block;
    // The words at 0x08 and 0x0C are the long and the short name reference. With a table of three
    // texts, 1 gives the second text and 2 the third.
    block.i32(0x08, 1).i32(0x0C, 2).i32(0x14, -20).i32(0x18, 240000).i32(0x1C, 1234567);
    // The top bit is set, so the value is negative as a signed word. The cast keeps the bit
    // pattern, and the check compares it unsigned.
    block.i32(0x20, static_cast<std::int32_t>(0x80000001u));
    block.i16(0x24, 35).i16(0x26, -36).i16(0x28, 0x6200);
    // The first portrait name has a space at each end, to show that both are trimmed. The second
    // literal becomes a string_view that ends at its first zero, so six letters are written and
    // the two bytes behind them stay zero.
    block.text(0x34, " SMALLS ").text(0x3C, "LARGEL\0\0");
    // The byte at 0x53 is the number of attacks, and 10 is the highest the reader accepts; 11
    // would turn the whole file away.
    block.u8(0x44, 10).i16(0x48, -5).u8(0x52, 19).u8(0x53, 10);
    for (int i = 0; i < 5; ++i)
        block.u8(0x54 + i, static_cast<std::uint8_t>(50 + i));
    // Writes 200 to 210, which don't fit a signed byte: the last one, 210, must come back as 210 -
    // 256 = -46.
    for (int i = 0; i < 11; ++i)
        block.u8(0x59 + i, static_cast<std::uint8_t>(200 + i));
    block.u8(0x66, 77);
    for (int i = 0; i < 4; ++i)
        block.u8(0x67 + i, static_cast<std::uint8_t>(90 + i));
    for (int i = 0; i < 8; ++i)
        block.u8(0x6E + i, static_cast<std::uint8_t>(i + 1));
    block.u8(0x234, 11).u8(0x235, 12).u8(0x236, 13);
    block.u8(0x238, 18).u8(0x239, 100).u8(0x23A, 17).u8(0x23B, 16).u8(0x23C, 15);
    // Bytes of 255 and 128 prove that these two fields are read unsigned, while the 16-bit -2
    // between them proves a signed read.
    block.u8(0x23D, 14).u8(0x23E, 13).u8(0x241, 255).i16(0x246, -2).u8(0x270, 128);
    block.u8(0x271, 4).u8(0x272, 5).u8(0x273, 12).u8(0x275, 2).u8(0x27B, 0x33);
    return block;
}

// Holds for both kinds of file, so it leaves out what differs between them: the signatures, the
// name and the name references. Each test checks those itself.
void expectEveryField(const CharacterRecord& r) {
    EXPECT_EQ(r.XpWorth, -20);
    EXPECT_EQ(r.Experience, 240000);
    EXPECT_EQ(r.Gold, 1234567);
    EXPECT_EQ(static_cast<std::uint32_t>(r.StateFlags), 0x80000001u);
    EXPECT_EQ(r.CurrentHp, 35);
    EXPECT_EQ(r.MaxHp, -36);
    EXPECT_EQ(r.AnimationId, 0x6200);
    EXPECT_EQ(r.SmallPortrait, "SMALLS");
    // The explicit length of 8 is needed, as a string built from the bare literal would stop at
    // the first zero.
    EXPECT_EQ(r.LargePortrait, std::string("LARGEL\0\0", 8)); // zero bytes are cut when shown
    EXPECT_EQ(r.Reputation, 10);
    EXPECT_EQ(r.ArmorClass, -5);
    EXPECT_EQ(r.Thac0, 19);
    EXPECT_EQ(r.Attacks, 10);
    EXPECT_EQ(r.SavingThrows, (std::array<std::int8_t, 5>{50, 51, 52, 53, 54}));
    // Signed bytes: 200 is a resistance of -56, a vulnerability.
    EXPECT_EQ(r.Resistances,
              (std::array<std::int8_t, 11>{-56, -55, -54, -53, -52, -51, -50, -49, -48, -47, -46}));
    EXPECT_EQ(r.Lore, 77);
    EXPECT_EQ(r.ThiefSkills, (std::array<std::uint8_t, 4>{90, 91, 92, 93}));
    EXPECT_EQ(r.Proficiencies, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r.Levels, (std::array<std::uint8_t, 3>{11, 12, 13}));
    EXPECT_EQ(r.Strength, 18);
    EXPECT_EQ(r.StrengthBonus, 100);
    EXPECT_EQ(r.Intelligence, 17);
    EXPECT_EQ(r.Wisdom, 16);
    EXPECT_EQ(r.Dexterity, 15);
    EXPECT_EQ(r.Constitution, 14);
    EXPECT_EQ(r.Charisma, 13);
    EXPECT_EQ(r.RacialEnemy, 255);
    EXPECT_EQ(r.Specialty, -2);
    EXPECT_EQ(r.EnemyAlly, 128);
    EXPECT_EQ(r.General, 4);
    EXPECT_EQ(r.Race, 5);
    EXPECT_EQ(r.ClassCode, 12);
    EXPECT_EQ(r.Gender, 2);
    EXPECT_EQ(r.Alignment, 0x33);
}

TEST_F(ReaderTest, ReadsEveryFieldOfACreatureFile) {
    // The first text fills reference 0, so that a lookup which falls back to 0 gives "zero" and
    // can't pass for the right name.
    writeTable(TlkBuilder().text("zero").text("Long name").text("Short"));
    auto opened = open(creatureFile(everyField()));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind, FileKind::Creature);
    EXPECT_EQ(opened->record.Signature, "CRE V1.0");
    EXPECT_EQ(opened->record.LongNameRef, 1);
    EXPECT_EQ(opened->record.ShortNameRef, 2);
    // Both references are valid here, and the short one wins.
    EXPECT_EQ(opened->record.Name, "Short");
    EXPECT_FALSE(tlk.TlkFailed);
    expectEveryField(opened->record);
}

TEST_F(ReaderTest, ReadsEveryFieldOfACharacterFileBehindItsHeader) {
    // The 17 name bytes are two spaces, "Imoen", a space, two zeros and "garbage". No table is
    // written, so a lookup would fail and show in TlkFailed.
    auto opened =
        open(characterFile(everyField(), std::string("  Imoen \0\0garbage", 17)), "file.chr");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind, FileKind::Character);
    EXPECT_EQ(CreBaseOf(opened->kind), 100);
    EXPECT_EQ(opened->record.Signature, "CHR V2.0");
    EXPECT_EQ(opened->record.InnerSignature, "CRE V1.0");
    // The field is 32 bytes. Trimming takes the two leading spaces and leaves 30: the 15 given
    // bytes that remain and 15 zeros. The space after "Imoen" stays, because the field ends in
    // zeros and not in spaces.
    EXPECT_EQ(opened->record.Name, std::string("Imoen \0\0garbage", 15) + std::string(15, '\0'));
    // A character's names are its own; the table is not asked and the references not read.
    EXPECT_EQ(opened->record.LongNameRef, -1);
    EXPECT_EQ(opened->record.ShortNameRef, -1);
    EXPECT_FALSE(tlk.TlkFailed);
    expectEveryField(opened->record);
}

TEST_F(ReaderTest, ReadsAThroneOfBhaalCharacterLikeAnyOther) {
    auto opened = open(characterFile(everyField(), "Sarevok", "CHR V2.1"), "file.chr");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind, FileKind::Character);
    EXPECT_EQ(opened->record.Signature, "CHR V2.1");
    // Seven letters and 25 zeros make up the 32 bytes of the name field.
    EXPECT_EQ(opened->record.Name, std::string("Sarevok") + std::string(25, '\0'));
    expectEveryField(opened->record);
}

TEST_F(ReaderTest, TheKindComesFromTheSignatureNeverFromTheName) {
    writeTable(TlkBuilder().text("zero").text("Long name").text("Short"));
    // The name says character and the signature says creature. If the name decided, the creature
    // block would be looked for at 100 and the read would fail.
    auto opened = open(creatureFile(everyField()), "looks_like.chr");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind, FileKind::Creature);
    EXPECT_EQ(opened->record.Name, "Short");
}

TEST_F(ReaderTest, RefusesFilesThatAreNoCharacterOrCreature) {
    CreatureBlock notACreature;
    // Only the version digit of the signature differs, so the block is otherwise well formed and
    // the signature alone must cause the refusal.
    notACreature.text(0, "CRE V1.2");
    // A known character header whose creature signature is wrong or absent gives NotCharacterFile.
    // An unknown first signature, or a block that is cut, gives the wider failure. The item count
    // is the four bytes from 0x2C0, so a block needs 0x2C4 bytes; cutting at 0x2C3 leaves it one
    // short, and a character needs the 100 header bytes on top.
    const struct {
        const char* what;
        std::string bytes;
        OpenFailure failure;
    } cases[] = {
        {"character header without a creature block", characterFile(notACreature, "X"),
         OpenFailure::NotCharacterFile},
        {"another version", creatureFile(notACreature), OpenFailure::NotCharacterOrCreatureFile},
        {"a signature in lower case", "cre v1.0" + std::string(800, '\0'),
         OpenFailure::NotCharacterOrCreatureFile},
        {"a file too short for a signature", "CRE V1", OpenFailure::NotCharacterOrCreatureFile},
        {"an empty file", "", OpenFailure::NotCharacterOrCreatureFile},
        {"a character header cut before its block", std::string("CHR V2.0") + std::string(50, ' '),
         OpenFailure::NotCharacterFile},
        {"another character version", characterFile(CreatureBlock(), "X", "CHR V2.2"),
         OpenFailure::NotCharacterOrCreatureFile},
        {"a creature signature and nothing more", "CRE V1.0",
         OpenFailure::NotCharacterOrCreatureFile},
        {"a creature block cut one byte before its item count ends",
         creatureFile(CreatureBlock()).substr(0, 0x2C3), OpenFailure::NotCharacterOrCreatureFile},
        {"a character whose creature block is cut",
         characterFile(CreatureBlock(), "X").substr(0, 100 + 0x2C3),
         OpenFailure::NotCharacterOrCreatureFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto opened = open(c.bytes);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), c.failure);
    }
}

TEST_F(ReaderTest, AFileThatHoldsItsWholeCreatureBlockOpens) {
    // 0x2C4 is 708 bytes, the shortest block that opens. The item and slot area at 724 lies wholly
    // behind the end, and that must not stop the read.
    auto opened = open(creatureFile(CreatureBlock().u8(0x238, 17)).substr(0, 0x2C4));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->record.Strength, 17);
}

TEST_F(ReaderTest, AMissingFileIsNoCharacterOrCreatureFileAndAFolderIsNoRegularFile) {
    auto missing = readCharacterFile(dir / "absent.cre", dir / "Dialog.tlk", tlk);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), OpenFailure::NotCharacterOrCreatureFile);
    // Trying to read a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.cre"));

    std::filesystem::create_directory(dir / "folder.cre");
    auto folder = readCharacterFile(dir / "folder.cre", dir / "Dialog.tlk", tlk);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), OpenFailure::NotRegularFile);
    // The folder has its own failure value but shares its text with FileOpenError.
    EXPECT_EQ(messageFor(folder.error()).text, "File Open Error...try again.");
}

// Pins the exact wording and titles shown to the user. The two wrong-type failures share a title
// and differ in their text.
TEST(OpenMessages, NameTheThreeFailures) {
    EXPECT_EQ(messageFor(OpenFailure::NotCharacterFile).text, "This is not a BG2 Character File.");
    EXPECT_EQ(messageFor(OpenFailure::NotCharacterFile).title, "Wrong File Type");
    EXPECT_EQ(messageFor(OpenFailure::NotCharacterOrCreatureFile).text,
              "This is not a BG2 Character or Creature File.");
    EXPECT_EQ(messageFor(OpenFailure::NotCharacterOrCreatureFile).title, "Wrong File Type");
    EXPECT_EQ(messageFor(OpenFailure::FileOpenError).text, "File Open Error...try again.");
    EXPECT_EQ(messageFor(OpenFailure::FileOpenError).title, "FILE ERROR");
}

TEST_F(ReaderTest, TakesTheCreatureNameByItsReferences) {
    writeTable(TlkBuilder().text("Zero").text("Long").text("Short"));
    // The short reference is used unless it is -1, and then the long one is. In the fourth case
    // the short reference -2 becomes 0 and gives "Zero"; in the last, 7 is past the three entries
    // of the table.
    const struct {
        std::int32_t longRef, shortRef;
        const char* name;
    } cases[] = {
        {1, 2, "Short"},
        {1, -1, "Long"},
        {-1, -1, "<No Text>"}, // -1 is the reference for no text
        {-5, -2, "Zero"},      // another negative reference asks for reference 0
        {-5, 7, "<Invalid Reference>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = open(creatureFile(CreatureBlock().i32(8, c.longRef).i32(12, c.shortRef)));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->record.Name, c.name);
        // The first request is the long reference as text. -1 appears as its unsigned 32-bit
        // value, other negative references as 0, and the rest unchanged.
        EXPECT_EQ(tlk.TlkRequest[0], c.longRef == -1 ? "4294967295"
                                     : c.longRef < 0 ? "0"
                                                     : std::to_string(c.longRef));
    }
}

TEST_F(ReaderTest, ACreatureOpensWithAnEmptyNameWhenTheTableIsMissing) {
    // Left over from an imagined earlier lookup. If the reader used old results after a failed
    // lookup, the name would be "Result" or "Earlier" instead of empty.
    tlk.TlkResult = {"Earlier", "Result"};
    auto opened = open(creatureFile(CreatureBlock().i32(8, 1).i32(12, 1)));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->record.Name, "");
    EXPECT_TRUE(tlk.TlkFailed);
    // The failure is kept as a message in the table state and doesn't turn into an OpenFailure:
    // the creature itself was readable.
    EXPECT_EQ(tlk.TlkErrorText, "There has been an error in the program. The specific "
                                "information for this error is as follows:\r"
                                "Dialog.tlk in " +
                                    dir.path().string() + ": No such file or directory.");
}

TEST_F(ReaderTest, FindsItemsAndSlotsByTheRuleOfEachKind) {
    // Items at creature offset 800, three of them.
    const std::vector<Item> items = {{"SW1H01", 3, 9}, {"SW1H99XY", 4, 5}, {"sw1h99", 6, 7}};
    CreatureBlock block;
    // Three entries of 20 bytes fill 800 to 859, so a creature's slot words follow at 860.
    block.resize(800).items(800, items);
    CreatureBlock creature = block;
    // The four words given here go to slots 0 to 3. Slot 4 then reads -1, the filler for the rest
    // of the table.
    creature.slotWords(860, {2, -1, 0, 1});
    auto opened = open(creatureFile(creature));
    ASSERT_TRUE(opened);
    const CharacterRecord& r = opened->record;
    EXPECT_EQ(r.ItemsOffset, 800);
    EXPECT_EQ(r.ItemCount, 3);
    EXPECT_EQ(r.ItemCodes[0], std::string("SW1H01\0\0", 8));
    EXPECT_EQ(r.ItemCodes[1], "SW1H99XY");
    // An entry past the item count is eight spaces, unlike a counted entry the file doesn't hold,
    // which reads as zeros.
    EXPECT_EQ(r.ItemCodes[3], "        ");
    EXPECT_EQ(r.ItemStacks[0], 3);
    EXPECT_EQ(r.ItemStacks[1], 5); // "SW1H99" takes its count from entry offset 12
    EXPECT_EQ(r.ItemStacks[2], 6); // the same letters in lower case do not
    EXPECT_EQ(r.SlotItems[0], 2);
    EXPECT_EQ(r.SlotItems[3], 1);
    EXPECT_EQ(r.SlotItems[4], -1);

    // A character file reads the same items from file offset 900, its slots 80 bytes before.
    CreatureBlock character = block;
    // For a character the slots start 80 bytes before the items whatever their count: 800 - 80 =
    // 720 in the block, 820 in the file.
    character.slotWords(720, {1, 2});
    auto chr = open(characterFile(character, "Jan"), "file.chr");
    ASSERT_TRUE(chr);
    EXPECT_EQ(chr->record.ItemCodes[2], std::string("sw1h99\0\0", 8));
    EXPECT_EQ(chr->record.SlotItems[0], 1);
    EXPECT_EQ(chr->record.SlotItems[1], 2);
    EXPECT_EQ(chr->record.SlotItems[2], -1);
}

TEST_F(ReaderTest, ReadsSlotsEvenWithoutItems) {
    CreatureBlock block;
    // With a count of 0 the slot words start at the items offset itself, 724.
    block.items(724, {}).slotWords(724, {40, 5, -1});
    auto opened = open(creatureFile(block));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->record.SlotItems[0], 40); // no items: no slot word is refused
    EXPECT_EQ(opened->record.SlotItems[1], 5);
}

TEST_F(ReaderTest, UsesTheFileOwnSlotTableWhenItLiesInsideTheFile) {
    CreatureBlock block;
    // One item at 724 puts the slots at 744 by the usual rule. That table says 0 in slot 0 and the
    // file's own table at 900 says -1, so slot 0 tells which one was read.
    block.resize(1000).items(724, {{"A", 0, 0}}).slotWords(744, {0, 0, 0});
    // The word at 0x2B8 holds the offset of the file's own slot table. Its 38 words take 76 bytes,
    // so it ends at 976, inside the 1000.
    block.slotWords(900, {-1, 0}).i32(0x2B8, 900);
    auto own = open(creatureFile(block));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->record.SlotItems[0], -1);
    EXPECT_EQ(own->record.SlotItems[1], 0);

    // 925 + 76 = 1001, one more than the block's 1000 bytes, so the reader goes back to the table
    // at 744 and its 0.
    block.i32(0x2B8, 1000 - 75); // one byte short of the table: the items' rule again
    auto outside = open(creatureFile(block));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->record.SlotItems[0], 0);

    CreatureBlock character;
    // By the character rule the slots would be at 800 - 80 = 720, where slot 0 holds 0. The own
    // table at 600 holds -1 there.
    character.resize(1000).items(800, {{"B", 0, 0}}).slotWords(720, {0}).slotWords(600, {-1, 0});
    character.i32(0x2B8, 600);
    auto chr = open(characterFile(character, "Viconia"), "file.chr");
    ASSERT_TRUE(chr);
    EXPECT_EQ(chr->record.SlotItems[0], -1); // relative to the creature block at 100
    EXPECT_EQ(chr->record.SlotItems[1], 0);
}

TEST_F(ReaderTest, ReadsItemOffsetsAndCountsAsTheir32BitValues) {
    CreatureBlock block;
    // 70000 doesn't fit in 16 bits; cut to that width it would be 4464 and the items would be
    // missed. Two entries of 20 bytes put the slots at 70040.
    block.resize(70000).items(70000, {{"BOW05", 12, 0}, {"ARROW", 40, 0}}).slotWords(70040, {1, 0});
    auto opened = open(creatureFile(block));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->record.ItemsOffset, 70000);
    EXPECT_EQ(opened->record.ItemCount, 2);
    EXPECT_EQ(opened->record.ItemCodes[1], std::string("ARROW\0\0\0", 8));
    EXPECT_EQ(opened->record.ItemStacks[1], 40);
    EXPECT_EQ(opened->record.SlotItems[0], 1);
}

TEST_F(ReaderTest, RefusesWhatTheFormCannotShow) {
    // Makes a block with the given number of equal items and an empty slot table right behind
    // them, where a creature's slots are looked for. The cases then spoil one thing in it.
    const auto withItems = [](int count) {
        std::vector<Item> items(static_cast<std::size_t>(count), Item{"POTN08", 1, 0});
        CreatureBlock block;
        block.items(724, items).slotWords(724 + 20 * count, {});
        return block;
    };
    // The limits are 38 items, a slot word of 37 and 10 attacks. In "items before the file" the
    // own slot table at 724 is valid, so the item offset of -20 alone causes the refusal. A count
    // of -50 moves the slots to 724 - 1000 = -276.
    const struct {
        const char* what;
        CreatureBlock block;
        bool opens;
    } cases[] = {
        {"39 items", withItems(39), false},
        {"38 items and a slot word of 37", withItems(38).slotWords(724 + 760, {37}), true},
        {"a slot word of 38 with items", withItems(1).slotWords(744, {0, 38}), false},
        {"11 attacks", CreatureBlock().u8(0x53, 11), false},
        {"10 attacks", CreatureBlock().u8(0x53, 10), true},
        {"items before the file", CreatureBlock().items(-20, {}).i32(0x2C0, 1).i32(0x2B8, 724),
         false},
        {"slots before the file", CreatureBlock().items(-100, {}), false},
        {"a negative count puts the slots before the file", CreatureBlock().i32(0x2C0, -50), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto opened = open(creatureFile(c.block));
        EXPECT_EQ(opened.has_value(), c.opens);
        if (!opened) {
            EXPECT_EQ(opened.error(), OpenFailure::FileOpenError);
        }
    }
    CreatureBlock character;
    // 40 - 80 = -40 in the block is 60 in the file: inside the header, but not before the file.
    character.items(40, {}); // slots from creature offset -40: before the creature block
    auto chr = open(characterFile(character.resize(800), "Anomen"), "file.chr");
    ASSERT_TRUE(chr); // 100 - 40 is still inside the file
    // -60 - 80 = -140 in the block is -40 in the file, which can't be read.
    character.items(-60, {});
    auto before = open(characterFile(character, "Anomen"), "file.chr");
    ASSERT_FALSE(before);
    EXPECT_EQ(before.error(), OpenFailure::FileOpenError);
}

// A file cut inside its creature block is refused (see the refused files above); behind the
// block, items and slot words the file does not hold read as zero.
TEST_F(ReaderTest, FieldsBeyondTheEndOfTheFileReadAsZero) {
    CreatureBlock block;
    // The two entries fill 724 to 763, and the cut at 744 removes the second one and the slots
    // behind it. The count still says 2.
    block.items(724, {{"RING01", 1, 0}, {"RING02", 2, 0}}).resize(744);
    auto cut = open(creatureFile(block));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->record.ItemCodes[0], std::string("RING01\0\0", 8));
    EXPECT_EQ(cut->record.ItemCodes[1], std::string(8, '\0'));
    // A missing slot word is 0, not the -1 of an empty slot.
    EXPECT_EQ(cut->record.SlotItems[0], 0);
}

TEST_F(ReaderTest, ARefusedFileLeavesTheTableStateAsItWas) {
    // The table is there and readable, so a lookup made before the refusal would succeed and
    // replace the kept results.
    writeTable(TlkBuilder().text("Zero"));
    tlk.TlkResult = {"kept", "kept"};
    auto opened = open(creatureFile(CreatureBlock().u8(0x53, 11)));
    ASSERT_FALSE(opened);
    EXPECT_EQ(tlk.TlkResult, (std::vector<std::string>{"kept", "kept"}));
    // No request was recorded, so the refusal comes before the table is asked for a name.
    EXPECT_TRUE(tlk.TlkRequest.empty());
}

TEST_F(ReaderTest, AFailingReadIsAFileOpenError) {
    writeFile(dir / "file.cre", creatureFile(everyField()));
    // The file is good and lies on the real disk; one failing call is enough to refuse it. An
    // input/output error on opening is told apart from a missing file, which gives
    // NotCharacterOrCreatureFile.
    for (auto op : {testing::FaultyFileSystem::Op::Size, testing::FaultyFileSystem::Op::ReadAt,
                    testing::FaultyFileSystem::Op::OpenRead}) {
        SCOPED_TRACE(testing::nameOf(op));
        // A new file system for each operation starts its call counts again, so the first call is
        // the one that fails.
        testing::FaultyFileSystem fs;
        fs.failAt(op, 1);
        auto opened = readCharacterFile(dir / "file.cre", dir / "Dialog.tlk", tlk, fs);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), OpenFailure::FileOpenError);
    }
}

} // namespace
} // namespace tavrin
