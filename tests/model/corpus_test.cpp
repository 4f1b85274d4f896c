// Real files made by others for the game, when the corpus folder is present.

#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/field_map.h"
#include "tests/model/builders.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The path is fixed by a macro when the tests are built, so the folder may well be absent when
// they run; the fixture handles that.
const std::filesystem::path kCorpus = TAVRIN_CORPUS_DIR;

// With the error_code overload a missing folder yields an empty list and no exception. A loop over
// such a list would pass without checking anything, which is why EveryCreatureFileOpens and
// FilesOfOtherGamesAreRefused first assert that it is not empty. Sorting makes the order of the
// cases the same on every machine.
std::vector<std::filesystem::path> filesIn(std::string_view folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / folder, ec))
        files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

std::filesystem::path corpusTable() {
    return kCorpus / "tlk" / "gemrb_tests_minimal_dialog.tlk";
}

class CorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps GoogleTest from running the test body, so the tests may rely on
        // the corpus being there.
        if (!std::filesystem::is_directory(kCorpus))
            GTEST_SKIP() << "no corpus at " << kCorpus;
    }
};

TEST_F(CorpusTest, EveryCreatureFileOpens) {
    const auto files = filesIn("cre");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // Checks the corpus itself first: a file of another version is reported as such and not as
        // a reader error.
        ASSERT_EQ(readFile(file).substr(0, 8), "CRE V1.0");
        DialogTlk tlk;
        auto opened = readCharacterFile(file, corpusTable(), tlk);
        ASSERT_TRUE(opened) << messageFor(opened.error()).text;
        EXPECT_EQ(opened->kind, FileKind::Creature);
        EXPECT_FALSE(tlk.TlkFailed) << tlk.TlkErrorText;
        // The table holds no strings, so no reference names one; -1 stands for no text.
        const CharacterRecord& r = opened->record;
        // The short name's reference wins if it is not negative, otherwise the long one counts.
        // Short -1 with long 7 gives 7 and so an invalid reference; both at -1 give no text.
        const bool noText = (r.ShortNameRef >= 0 ? r.ShortNameRef : r.LongNameRef) == -1;
        EXPECT_EQ(r.Name, noText ? "<No Text>" : "<Invalid Reference>");
        // Slot values index the items, so they must stay below the count; the -1 of an empty slot
        // passes too. Files without items are left out, as 0 would then be out of range.
        if (opened->record.ItemCount > 0) {
            for (std::size_t k = 0; k < kInventorySlots; ++k)
                EXPECT_LT(opened->record.SlotItems[k], opened->record.ItemCount) << "slot " << k;
        }
    }
}

TEST_F(CorpusTest, ReadsTheSlotTableWhereTheFileSaysItIs) {
    // Items at offset 0 with no items: the rule of the items would read the signature.
    for (const char* name : {"gavin_b_gav08.cre", "gavin_b_gav13.cre"}) {
        SCOPED_TRACE(name);
        DialogTlk tlk;
        auto opened = readCharacterFile(kCorpus / "cre" / name, corpusTable(), tlk);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->record.ItemsOffset, 0);
        // Every slot must read as empty, which is -1 and not 0, since 0 would mean the first item.
        std::array<std::int16_t, kInventorySlots> empty;
        empty.fill(-1);
        EXPECT_EQ(opened->record.SlotItems, empty);
    }
}

TEST_F(CorpusTest, SavingUnchangedChangesNoByte) {
    for (const auto& file : filesIn("cre")) {
        SCOPED_TRACE(file.filename().string());
        TempDir dir;
        const std::string before = readFile(file);
        // Works on a copy, as the save writes over its file and the corpus must stay as it is.
        writeFile(dir / "copy.cre", before);
        DialogTlk tlk;
        auto opened = readCharacterFile(dir / "copy.cre", corpusTable(), tlk);
        ASSERT_TRUE(opened);
        // The same path is given twice, so the save goes over the very file that was read.
        SaveRequest request{dir / "copy.cre", dir / "copy.cre", opened->kind, opened->record,
                            corpusTable()};
        prepareForSaving(request.record, opened->kind);
        ASSERT_TRUE(saveCharacterFile(request, tlk, {}));

        // Nothing was edited: every byte is as it was.
        const std::string after = readFile(dir / "copy.cre");
        // The sizes must match first, because the loop indexes after by positions of before.
        ASSERT_EQ(after.size(), before.size());
        // Comparing byte by byte names the offset of the first difference, where comparing whole
        // strings would print binary data.
        for (std::size_t at = 0; at < before.size(); ++at)
            ASSERT_EQ(after[at], before[at]) << "byte " << at;
        // What the fields hold reads back the same.
        auto again = readCharacterFile(dir / "copy.cre", corpusTable(), tlk);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->record.Gold, opened->record.Gold);
        EXPECT_EQ(again->record.Levels, opened->record.Levels);
        EXPECT_EQ(again->record.SlotItems, opened->record.SlotItems);
    }
}

TEST_F(CorpusTest, FilesOfOtherGamesAreRefused) {
    const auto files = filesIn("other");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        DialogTlk tlk;
        auto opened = readCharacterFile(file, corpusTable(), tlk);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), OpenFailure::NotCharacterOrCreatureFile);
        // The refusal comes from the file alone: no request for a string table may be left behind.
        EXPECT_TRUE(tlk.TlkRequest.empty());
    }
}

// The table has 0 entries, so its data area should begin right at 18, but the file says 0. The
// append has to notice this before it writes anything.
TEST_F(CorpusTest, TheEmptyTableIsRefusedForAnAppendAndLeftUntouched) {
    TempDir dir;
    const std::string before = readFile(corpusTable());
    writeFile(dir / "Dialog.tlk", before);
    const std::vector<std::string> texts = {"A", "B"};
    const auto appended = appendTexts(dir / "Dialog.tlk", texts);
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().boxText(),
              "There has been an error in the program. The specific information for this error "
              "is as follows:\r" +
                  (dir / "Dialog.tlk").string() +
                  " cannot take new texts: its data area starts at 0 instead of 18, behind its 0 "
                  "entries.");
    EXPECT_EQ(readFile(dir / "Dialog.tlk"), before);
    // The exact list shows that the refused append left no extra file beside the table.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Dialog.tlk"});
}

} // namespace
} // namespace tavrin
