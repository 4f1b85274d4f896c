/*
 * Checks that names survive in UTF-8 on the way from disk to record and back, for character files
 * that hold the name themselves and creature files that refer to a text table. Each test starts
 * with a fresh folder and a three-entry table from SetUp(). open() writes given bytes to a file
 * and reads them as a record; rename() reopens such a file, changes the name and saves it in
 * place. The tests then compare raw bytes as well as the name read again.
 */
#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/dialog_tlk.h"
#include "model/shown_text.h"
#include "tests/model/builders.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using testing::characterFile;
using testing::CreatureBlock;
using testing::creatureFile;
using testing::numberAt;
using testing::readFile;
using testing::TempDir;
using testing::TlkBuilder;
using testing::tlkWithAppended;
using testing::writeFile;

constexpr auto kUtf8 = TextEncoding::Utf8;

// Ten letters of two bytes each.
const std::string kTenLetters = "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea";
// Sixteen two-byte letters: the whole 32-byte name field of a character file in UTF-8.
const std::string kSixteenLetters = kTenLetters + "\u00c0\u00c1\u00c2\u00c3\u00c7\u00c8";

// An Enhanced Edition game's files: names in UTF-8, in the file and in the table.
class Utf8Names : public ::testing::Test {
protected:
    // The entries get the numbers 0, 1 and 2, which the tests use as references; appended texts
    // start at 3. The last entry is malformed on purpose. Its literal is split because "b" is a
    // hex digit and would be read as part of the \xff escape.
    void SetUp() override {
        tlkPath = dir / "dialog.tlk";
        writeFile(tlkPath, TlkBuilder()
                               .text("Zero")
                               .text("J\u00e4heira")
                               .text("\xff"
                                     "bad")
                               .bytes());
    }

    // Overwrites any file of that name in the test's folder, then reads it together with the table
    // at tlkPath.
    std::expected<OpenedFile, OpenFailure> open(const std::string& bytes,
                                                const char* name = "file.chr") {
        writeFile(dir / name, bytes);
        return readCharacterFile(dir / name, tlkPath, tlk, realFileSystem(), kUtf8);
    }

    // Saves the file as opened with the name changed.
    std::expected<CharacterRecord, SaveFailure> rename(const char* name, const std::string& to) {
        auto read = open(readFile(dir / name), name);
        EXPECT_TRUE(read);
        SaveRequest request;
        // Source and target are the same path, so the save replaces the file that was just read.
        request.currentFile = request.target = dir / name;
        request.kind = read->kind;
        request.record = read->record;
        // Must be copied before Name is overwritten below, or the request would carry the new name
        // as the previous one too.
        request.record.PreviousName = request.record.Name;
        // Both portraits equal their references, which leaves the name as the only difference in
        // the request.
        request.record.SmallPortraitRef = request.record.SmallPortrait;
        request.record.LargePortraitRef = request.record.LargePortrait;
        request.record.Name = to;
        request.tlkPath = tlkPath;
        request.encoding = kUtf8;
        // The save works with its own table object, not the fixture's tlk, which open() uses for
        // reading.
        DialogTlk writing;
        return saveCharacterFile(request, writing, {});
    }

    TempDir dir;
    std::filesystem::path tlkPath;
    DialogTlk tlk;
};

TEST_F(Utf8Names, TheTableIsReadAsUtf8AndADamagedTextStillReads) {
    // Reference 1 is the intact text, 2 the damaged one, whose bad byte is read as U+FFFD while
    // "bad" after it is kept.
    const std::vector<std::uint32_t> references = {1, 2};
    EXPECT_EQ(readTexts(tlkPath, references, realFileSystem(), kUtf8),
              (std::vector<std::string>{"J\u00e4heira", "\uFFFDbad"}));
}

TEST_F(Utf8Names, TheTableTakesUtf8Texts) {
    const std::vector<std::string> texts = {"Zo\u00eb", "\u4e2d"};
    const auto appended = appendTexts(tlkPath, texts, realFileSystem(), kUtf8);
    ASSERT_TRUE(appended) << appended.error().boxText();
    // The old entries must keep their exact bytes: the damaged text still holds its raw 0xff and
    // is not rewritten with a replacement character.
    EXPECT_EQ(readFile(tlkPath), tlkWithAppended({"Zero", "J\u00e4heira",
                                                  "\xff"
                                                  "bad"},
                                                 {"Zo\xc3\xab", "\xe4\xb8\xad"}));
}

// In the third row 31 letters and a two-byte "é" make 33 bytes, so the 32-byte field holds only
// the first half of the "é". That half is dropped, not shown as U+FFFD.
TEST_F(Utf8Names, ACharacterNameIsReadWithoutACharacterTheFieldCut) {
    const struct {
        std::string stored; // from file offset 8
        std::string name;
    } cases[] = {
        {"J\u00e4heira", "J\u00e4heira"},
        {kTenLetters, kTenLetters},
        // The 32 bytes end in the first byte of an "é".
        {std::string(31, 'a') + "\u00e9", std::string(31, 'a')},
        {"\xff"
         "bad",
         "\uFFFDbad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = open(characterFile(CreatureBlock(), c.stored));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->record.Name.substr(0, c.name.size()), c.name);
        // Only zero bytes may follow the expected name in the record. This also passes when the
        // name ends exactly there.
        EXPECT_EQ(opened->record.Name.find_first_not_of('\0', c.name.size()), std::string::npos);
    }
}

TEST_F(Utf8Names, ACreatureNameComesFromTheTableInUtf8) {
    // The two references differ, 0 at offset 8 and 1 at offset 12, so the result shows which of
    // them supplies the name: the one at 12.
    auto opened = open(creatureFile(CreatureBlock().i32(8, 0).i32(12, 1)), "file.cre");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->record.Name, "J\u00e4heira");
}

// The sixteen letters fill all 32 bytes and leave no room for a closing zero. With an "a" in front
// they need 33, so fifteen letters stay, 31 bytes in all, and a zero fills the last byte.
TEST_F(Utf8Names, ACharacterNameIsStoredInUtf8AndCutOnlyOnWholeCharacters) {
    const struct {
        std::string name;
        std::string stored; // bytes 8 to 39
    } cases[] = {
        {"Zo\u00eb", "Zo\xc3\xab" + std::string(28, '\0')},
        {kSixteenLetters, kSixteenLetters},
        // One byte more: the last letter does not fit and goes whole.
        {"a" + kSixteenLetters, std::string("a").append(kSixteenLetters, 0, 30).append(1, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the same short name, so nothing an earlier row saved can affect it.
        writeFile(dir / "file.chr", characterFile(CreatureBlock(), "Old"));
        auto saved = rename("file.chr", c.name);
        ASSERT_TRUE(saved);
        EXPECT_EQ(readFile(dir / "file.chr").substr(8, 32), c.stored);
        // The returned record holds the name as it was stored, after the cut, and not as it was
        // requested.
        EXPECT_EQ(saved->Name, cutAtZero(c.stored));
        auto reread = open(readFile(dir / "file.chr"));
        ASSERT_TRUE(reread);
        // Compares only the leading part, since the name read from the field may be followed by
        // zero bytes.
        EXPECT_EQ(reread->record.Name.substr(0, saved->Name.size()), saved->Name);
    }
}

TEST_F(Utf8Names, ARenamedCreatureAppendsItsNameInUtf8) {
    writeFile(dir / "file.cre", creatureFile(CreatureBlock().i32(8, 0).i32(12, 1)));
    auto saved = rename("file.cre", "Ren\u00e9e");
    ASSERT_TRUE(saved);
    // The new name is appended twice, once for each of the creature's two references, even though
    // the texts are equal. The existing entries stay as they were.
    EXPECT_EQ(readFile(tlkPath), tlkWithAppended({"Zero", "J\u00e4heira",
                                                  "\xff"
                                                  "bad"},
                                                 {"Ren\xc3\xa9"
                                                  "e",
                                                  "Ren\xc3\xa9"
                                                  "e"}));
    const std::string after = readFile(dir / "file.cre");
    // The table held entries 0 to 2, so the appended ones are 3 and 4, and each reference points
    // to its own.
    EXPECT_EQ(numberAt(after, 8, 4), 3);
    EXPECT_EQ(numberAt(after, 12, 4), 4);
    // Reads through the fixture's table object after the file has grown, so the new entry must be
    // found there.
    auto reread = open(after, "file.cre");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->record.Name, "Ren\u00e9e");
}

} // namespace
} // namespace tavrin
