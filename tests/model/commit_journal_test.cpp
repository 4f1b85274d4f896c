// A renaming save killed at any step of the file layer (before each rename, each link, each
// write...): the next run, reading the table as a start does, leaves Dialog.tlk, dialogF.tlk and
// the creature all old or all new, and the next renaming save is not refused and leaves no
// temporary file in either folder.

#include "model/character_reader.h"
#include "model/character_writer.h"
#include "tests/model/builders.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::CreatureBlock;
using testing::creatureFile;
using testing::FaultyFileSystem;
using testing::readFile;
using testing::TempDir;
using testing::TlkBuilder;
using testing::writeFile;
using Op = FaultyFileSystem::Op;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

class CommitJournal : public ::testing::Test {
protected:
    CommitJournal() {
        fs::create_directory(game);
        fs::create_directory(characters);
        restore();
    }

    // Fresh files (never one sharing its data with a name a killed run left).
    void restore() const {
        for (const fs::path& folder : {game, characters})
            for (const auto& entry : fs::directory_iterator(folder))
                fs::remove(entry.path());
        writeFile(tlk, tlkBefore);
        writeFile(female, femaleBefore);
        writeFile(file, creatureBefore);
    }

    SaveRequest renamed(const char* name) const {
        DialogTlk reading;
        auto read = readCharacterFile(file, tlk, reading);
        EXPECT_TRUE(read);
        SaveRequest request;
        request.currentFile = request.target = file;
        request.kind = read->kind;
        request.record = read->record;
        request.record.PreviousName = request.record.Name;
        request.record.SmallPortraitRef = request.record.SmallPortrait;
        request.record.LargePortraitRef = request.record.LargePortrait;
        request.record.Name = name;
        request.tlkPath = tlk;
        request.dialogFTlkPath = female;
        return request;
    }

    bool save(const SaveRequest& request, FileSystem& with) const {
        DialogTlk writing;
        return saveCharacterFile(request, writing, {}, with).has_value();
    }

    struct Files {
        std::string table, femaleTable, creature;
        bool operator==(const Files&) const = default;
    };
    Files files() const { return {readFile(tlk), readFile(female), readFile(file)}; }

    TempDir dir;
    fs::path game = dir / "game";
    fs::path characters = dir / "characters";
    fs::path tlk = game / "Dialog.tlk";
    fs::path female = game / "dialogF.tlk";
    fs::path file = characters / "imoen.cre";
    std::string tlkBefore = TlkBuilder().text("Zero").text("Imoen").bytes();
    std::string femaleBefore = TlkBuilder().text("Null").text("Imoen").bytes();
    std::string creatureBefore = creatureFile(CreatureBlock().i32(8, 1).i32(12, 1));
};

TEST_F(CommitJournal, AKillAtAnyStepIsFinishedOrUndoneByTheNextRun) {
    const Files before = files();
    FaultyFileSystem counting;
    ASSERT_TRUE(save(renamed("Viconia"), counting));
    const Files after = files();
    ASSERT_NE(after.table, before.table);
    ASSERT_NE(after.creature, before.creature);

    int finished = 0, undone = 0;
    for (const Op op : {Op::Create, Op::Write, Op::Flush, Op::Close, Op::Link, Op::Rename,
                        Op::Remove, Op::FlushFolder}) {
        for (int nth = 1; nth <= counting.calls(op); ++nth) {
            SCOPED_TRACE(std::string(testing::nameOf(op)) + " " + std::to_string(nth));
            restore();
            FaultyFileSystem killed;
            killed.killAt(op, nth);
            (void)save(renamed("Viconia"), killed);
            ASSERT_TRUE(killed.killed());

            // The next start reads the table.
            DialogTlk reading;
            const std::array first = {std::uint32_t{1}};
            ASSERT_TRUE(readTexts(tlk, first));
            const Files now = files();
            ASSERT_TRUE(now == before || now == after);
            (now == before ? undone : finished) += 1;
            EXPECT_EQ(namesIn(game), (std::vector<std::string>{"Dialog.tlk", "dialogF.tlk"}));

            // The next renaming save is not refused and clears up both folders.
            ASSERT_TRUE(save(renamed("Jaheira"), realFileSystem()));
            EXPECT_EQ(namesIn(game), (std::vector<std::string>{"Dialog.tlk", "dialogF.tlk"}));
            EXPECT_EQ(namesIn(characters), std::vector<std::string>{"imoen.cre"});
        }
    }
    // Kills came both before the journal stood (undone) and among the renames (finished).
    EXPECT_GT(undone, 0);
    EXPECT_GT(finished, 0);
}

TEST_F(CommitJournal, AKillBeforeEachRenameOfTheThreeFiles) {
    // Renames: the journal in each of the two folders, then Dialog.tlk, dialogF.tlk, the file.
    const Files before = files();
    FaultyFileSystem counting;
    ASSERT_TRUE(save(renamed("Viconia"), counting));
    const Files after = files();
    ASSERT_EQ(counting.calls(Op::Rename), 5);
    const Files expected[] = {before, before, after, after, after};
    for (int nth = 1; nth <= 5; ++nth) {
        SCOPED_TRACE("rename " + std::to_string(nth));
        restore();
        FaultyFileSystem killed;
        killed.killAt(Op::Rename, nth);
        EXPECT_FALSE(save(renamed("Viconia"), killed));
        const std::array first = {std::uint32_t{1}};
        ASSERT_TRUE(readTexts(tlk, first));
        EXPECT_TRUE(files() == expected[nth - 1]);
        EXPECT_EQ(namesIn(game), (std::vector<std::string>{"Dialog.tlk", "dialogF.tlk"}));
    }
}

// A read-only file among the three a renaming save replaces: the save is refused before
// anything is written, every file stays as it was and no temporary file or second name is left.
TEST_F(CommitJournal, AReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
    const Files before = files();
    for (const fs::path& readOnly : {tlk, female, file}) {
        SCOPED_TRACE(readOnly.filename().string());
        restore();
        fs::permissions(readOnly,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        ASSERT_TRUE(realFileSystem().isReadOnly(readOnly).value_or(false));
        FaultyFileSystem counting;
        EXPECT_FALSE(save(renamed("Viconia"), counting));
        EXPECT_EQ(counting.calls(Op::Create), 0);
        EXPECT_EQ(counting.calls(Op::Link), 0);
        EXPECT_TRUE(files() == before);
        EXPECT_EQ(namesIn(game), (std::vector<std::string>{"Dialog.tlk", "dialogF.tlk"}));
        EXPECT_EQ(namesIn(characters), std::vector<std::string>{"imoen.cre"});
        fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);
    }
}

// A copy saved under a new name from a read-only file can be saved again.
TEST_F(CommitJournal, ACopyOfAReadOnlyFileStaysWritable) {
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    SaveRequest request = renamed("Imoen");
    request.target = characters / "copy.cre";
    request.record.Gold = 5;
    ASSERT_TRUE(save(request, realFileSystem()));
    EXPECT_FALSE(realFileSystem().isReadOnly(request.target).value_or(true));
    request.currentFile = request.target;
    request.record.Gold = 6;
    EXPECT_TRUE(save(request, realFileSystem()));
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(CommitJournal, AReadOnlyTableIsNamedInTheMessage) {
    fs::permissions(female,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::vector<std::string> texts = {"Viconia"};
    const std::array tables = {tlk, female};
    const auto prepared = prepareAppendInStep(tables, texts);
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.error().detail, female.string() + " is read-only");
    fs::permissions(female, fs::perms::owner_write, fs::perm_options::add);
}

} // namespace
} // namespace tavrin
