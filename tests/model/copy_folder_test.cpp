/*
 * Exercises copyFolderFiles and the helpers entriesOfFolder and countOrdinaryFiles against real
 * files in temporary folders. The fixture writes three source files; a test then queues the
 * answers to the questions it expects, runs the copy and checks the outcome, the question log and
 * what is on disk. The copy goes through either the real file system or a FaultyFileSystem, which
 * fails a chosen call and also counts calls, so some tests fix how the work is done and not only
 * its result. Answers and faults must be set before the copy starts. An unexpected question finds
 * its queue empty and fails the test by itself.
 */
#include "model/copy_folder.h"

#include "tests/model/builders.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// "M12.chr" and its text "more 12": appended, since GCC 12 at -O3 takes "literal" + a
// temporary string for an overlapping copy.
std::string numberedName(std::size_t i) {
    return std::string("M").append(std::to_string(i)).append(".chr");
}
std::string numberedText(std::size_t i) {
    return std::string("more ").append(std::to_string(i));
}

// Answers the copy's questions from queues and logs each one as "question name".
class ScriptedQuestions final : public CopyQuestions {
public:
    std::deque<bool> createAnswers;
    std::deque<ReplaceAnswer> replaceAnswers;
    // The default -1 equals no index, so nothing is cancelled unless a test sets this.
    int cancelBeforeFile = -1; // the index at which copying() cancels
    // May stay empty. A test sets it to change the disk in the middle of a copy.
    std::function<void(std::size_t)> beforeFile;
    // Entries hold the last path component only, so a file in the source and its namesake in the
    // destination read the same here.
    std::vector<std::string> log;

    bool createFolder(const fs::path& folder) override {
        log.push_back("create " + folder.filename().string());
        // Without a scripted answer the folder is refused, so a test that forgot one creates
        // nothing.
        return pop(createAnswers, false);
    }
    ReplaceAnswer replaceFile(const fs::path& existing) override {
        log.push_back("replace " + existing.filename().string());
        // Cancel ends the copy, so one missing answer gives one test failure and not one for every
        // later file.
        return pop(replaceAnswers, ReplaceAnswer::Cancel);
    }
    bool copying(std::size_t index, std::size_t, const fs::path&) override {
        // The hook runs before the answer is given, so what it changes on disk is there when the
        // copy goes on. Progress calls are not logged; the expected logs therefore list only
        // questions and failures.
        if (beforeFile)
            beforeFile(index);
        // False cancels. With cancelBeforeFile at 2, indexes 0 and 1 get true and index 2 gets
        // false.
        return static_cast<int>(index) != cancelBeforeFile;
    }
    void failed(const fs::path& file, std::error_code) override {
        log.push_back("failed " + file.filename().string());
    }

private:
    // Takes answers in the order they were queued. ADD_FAILURE marks the test as failed without
    // leaving the function, so the fallback is still returned and the copy can finish; front() on
    // an empty deque would be undefined behaviour.
    template <class T> static T pop(std::deque<T>& queue, T fallback) {
        if (queue.empty()) {
            ADD_FAILURE() << "question not scripted";
            return fallback;
        }
        // The value is copied out first, because pop_front destroys the element.
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Leaves the destination folder absent, so a test starts with the question of creating it unless
// it calls fillDestination or makes the folder itself.
class CopyFolderTest : public ::testing::Test {
protected:
    CopyFolderTest() {
        fs::create_directory(source());
        writeFile(source() / "A.chr", "new a");
        writeFile(source() / "B.chr", "new b");
        writeFile(source() / "C.chr", "new c");
    }
    fs::path source() const { return root_ / "Characters"; }
    fs::path destination() const { return root_ / "CharactersBACKUP"; }
    // Covers the three cases of a replacement: A.chr and B.chr exist on both sides and need an
    // answer, C.chr is missing here and needs none, and Gone.chr has no source and must survive.
    void fillDestination() {
        fs::create_directory(destination());
        writeFile(destination() / "A.chr", "old a");
        writeFile(destination() / "B.chr", "old b");
        writeFile(destination() / "Gone.chr", "only here");
    }
    // keep names the folder for the files about to be replaced; by default the path is empty.
    // Queues and log live in questions_, so a second call in the same test would continue them;
    // tests that copy several times build their own ScriptedQuestions.
    CopyOutcome copy(FileSystem& fs = realFileSystem(), fs::path keep = {}) {
        return copyFolderFiles(fs, {source(), destination(), std::move(keep)}, questions_);
    }
    // Lists every entry, subfolders and leftover temporaries included, so comparing with an exact
    // list also proves that nothing else was left behind. The folder must exist, since the
    // iterator throws otherwise.
    std::vector<std::string> destinationNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(destination()))
            names.push_back(entry.path().filename().string());
        // The order of a directory iterator is unspecified, and the tests compare with sorted
        // lists.
        std::ranges::sort(names);
        return names;
    }

    TempDir root_;
    ScriptedQuestions questions_;
};

// The subfolder is neither copied nor counted: asked is 3 for A.chr, B.chr and C.chr, and Sub does
// not show up in the destination's names.
TEST_F(CopyFolderTest, FirstCopyAsksToCreateTheFolderAndCopiesOnlyTheFolderOwnFiles) {
    fs::create_directory(source() / "Sub");
    writeFile(source() / "Sub" / "Deep.chr", "deep");
    questions_.createAnswers = {true};
    const CopyOutcome outcome = copy();
    EXPECT_EQ(questions_.log, (std::vector<std::string>{"create CharactersBACKUP"}));
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.asked, 3U);
    EXPECT_EQ(outcome.copied.size(), 3U);
    EXPECT_EQ(destinationNames(), (std::vector<std::string>{"A.chr", "B.chr", "C.chr"}));
    EXPECT_EQ(readFile(destination() / "C.chr"), "new c");
}

// No file was tried, yet the outcome still names one: the first in order, A.chr, with the reason
// that the folder was not created.
TEST_F(CopyFolderTest, FolderNotToBeCreatedCopiesNothing) {
    questions_.createAnswers = {false};
    const CopyOutcome outcome = copy();
    // ASSERT and not EXPECT, because the following lines dereference the optional and must not run
    // when it is empty.
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->file, source() / "A.chr");
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::FolderNotCreated);
    EXPECT_TRUE(outcome.copied.empty());
    EXPECT_FALSE(fs::exists(destination()));
}

// The answer given at A.chr also covers B.chr, and C.chr has nothing to replace. Only one answer
// is queued, so a second question would fail in pop.
TEST_F(CopyFolderTest, YesToAllReplacesEveryFileAfterOneQuestionAndLeavesOthersAlone) {
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::YesToAll};
    const CopyOutcome outcome = copy();
    EXPECT_EQ(questions_.log, (std::vector<std::string>{"replace A.chr"}));
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(readFile(destination() / "A.chr"), "new a");
    EXPECT_EQ(readFile(destination() / "B.chr"), "new b");
    // A copy adds and replaces but does not mirror: a file that exists only in the destination
    // stays.
    EXPECT_EQ(readFile(destination() / "Gone.chr"), "only here");
    EXPECT_EQ(destinationNames(),
              (std::vector<std::string>{"A.chr", "B.chr", "C.chr", "Gone.chr"}));
}

// A refusal concerns one file. A.chr is refused, B.chr is accepted and C.chr needs no question,
// which makes 2 copied, while firstNotCopied still points back to A.chr.
TEST_F(CopyFolderTest, RefusedReplacementKeepsTheOldFileAndIsTheFirstNotCopied) {
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::No, ReplaceAnswer::Yes};
    const CopyOutcome outcome = copy();
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->file, source() / "A.chr");
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::ReplaceRefused);
    EXPECT_EQ(outcome.copied.size(), 2U);
    EXPECT_EQ(readFile(destination() / "A.chr"), "old a");
    EXPECT_EQ(readFile(destination() / "B.chr"), "new b");
}

// A.chr was accepted before the cancel at B.chr, so it is still copied and counted. C.chr is not
// reached, although it would have needed no question.
TEST_F(CopyFolderTest, CancelStopsTheCopyAtThatFile) {
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::Yes, ReplaceAnswer::Cancel};
    const CopyOutcome outcome = copy();
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->file, source() / "B.chr");
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::Cancelled);
    EXPECT_EQ(outcome.copied.size(), 1U);
    EXPECT_FALSE(fs::exists(destination() / "C.chr"));
}

// Index 2 is C.chr. The two files before it are finished and not rolled back, so the destination
// holds exactly A.chr and B.chr.
TEST_F(CopyFolderTest, CancelledProgressStopsBeforeTheFile) {
    questions_.createAnswers = {true};
    questions_.cancelBeforeFile = 2;
    const CopyOutcome outcome = copy();
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->file, source() / "C.chr");
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::Cancelled);
    EXPECT_EQ(destinationNames(), (std::vector<std::string>{"A.chr", "B.chr"}));
}

// The destination is missing too, but no answer is queued: asking to create it would fail the
// test. The failure is logged with the folder's own name, as there is no file to name.
TEST_F(CopyFolderTest, MissingSourceFolderIsReportedAndNothingElseIsAsked) {
    fs::remove_all(source());
    const CopyOutcome outcome = copy();
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::Failed);
    // Comparing with std::errc goes through the portable error condition, so the check holds
    // whichever system code the platform reports.
    EXPECT_EQ(outcome.firstNotCopied->error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(questions_.log, (std::vector<std::string>{"failed Characters"}));
}

// A failure at any step of one file's copy leaves the old file whole and no temporary file;
// the other files are still copied.
class CopyFolderFaultTest : public CopyFolderTest,
                            public ::testing::WithParamInterface<FaultyFileSystem::Op> {};

// The first call of each operation belongs to A.chr, the first file in order, so failing call 1
// always hits that file. Unlike a refusal, the failure is told through failed(), and B.chr and
// C.chr go on under the YesToAll already given.
TEST_P(CopyFolderFaultTest, FailedFileLeavesTheOldOneAndTheRestAreCopied) {
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::YesToAll};
    FaultyFileSystem faulty;
    // Calls are counted from 1, separately for each operation.
    faulty.failAt(GetParam(), 1);
    const CopyOutcome outcome = copy(faulty);
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->file, source() / "A.chr");
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::Failed);
    EXPECT_TRUE(outcome.firstNotCopied->error);
    EXPECT_EQ(questions_.log, (std::vector<std::string>{"replace A.chr", "failed A.chr"}));
    EXPECT_EQ(readFile(destination() / "A.chr"), "old a");
    EXPECT_EQ(readFile(destination() / "B.chr"), "new b");
    // The exact list shows both that C.chr was still added and that no temporary name remains.
    EXPECT_EQ(destinationNames(),
              (std::vector<std::string>{"A.chr", "B.chr", "C.chr", "Gone.chr"}));
}

// FlushFiles is left out because the files of a batch share it, so its failure is not the failure
// of one file; a test of its own covers it. The lambda turns the operation into the test's name,
// which GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryStep, CopyFolderFaultTest,
                         ::testing::Values(FaultyFileSystem::Op::OpenRead,
                                           FaultyFileSystem::Op::Size, FaultyFileSystem::Op::ReadAt,
                                           FaultyFileSystem::Op::Create,
                                           FaultyFileSystem::Op::Write, FaultyFileSystem::Op::Close,
                                           FaultyFileSystem::Op::Rename),
                         [](const auto& param) { return std::string(nameOf(param.param)); });

// Of the three files only A.chr is replaced: B.chr is refused and C.chr is new, so neither leaves
// anything to keep. Neither the keep folder nor its parent exists beforehand; the copy has to
// create both.
TEST_F(CopyFolderTest, ReplacedFilesAreKeptFirstAndOnlyThose) {
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::Yes, ReplaceAnswer::No};
    const fs::path keep = root_ / "CharactersBACKUP-kept" / "replaced-1";
    const CopyOutcome outcome = copy(realFileSystem(), keep);
    EXPECT_EQ(outcome.kept, (std::vector<fs::path>{keep / "A.chr"}));
    EXPECT_EQ(readFile(keep / "A.chr"), "old a");
    EXPECT_FALSE(fs::exists(keep / "B.chr"));
    EXPECT_EQ(readFile(destination() / "A.chr"), "new a");
}

TEST_F(CopyFolderTest, FileThatCannotBeKeptIsNotReplaced) {
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::YesToAll};
    const fs::path keep = root_ / "blocked" / "replaced-1";
    // A regular file stands where a parent folder is needed, so creating the keep folder cannot
    // succeed.
    writeFile(root_ / "blocked", "a file where the folder would go");
    const CopyOutcome outcome = copy(realFileSystem(), keep);
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::NotKept);
    EXPECT_EQ(readFile(destination() / "A.chr"), "old a");
    EXPECT_EQ(readFile(destination() / "B.chr"), "old b");
    EXPECT_EQ(readFile(destination() / "C.chr"), "new c");
}

// The files of a batch share one flush: when it fails, none of them replaces its old file.
TEST_F(CopyFolderTest, FailedFlushReplacesNothingOfTheBatchAndLeavesNoTemporary) {
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::YesToAll};
    FaultyFileSystem faulty;
    faulty.failAt(FaultyFileSystem::Op::FlushFiles, 1);
    const CopyOutcome outcome = copy(faulty);
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::Failed);
    EXPECT_TRUE(outcome.copied.empty());
    EXPECT_EQ(readFile(destination() / "A.chr"), "old a");
    EXPECT_EQ(readFile(destination() / "B.chr"), "old b");
    // C.chr is absent as well: a new file, too, gets its name only after the flush has succeeded.
    EXPECT_EQ(destinationNames(), (std::vector<std::string>{"A.chr", "B.chr", "Gone.chr"}));
}

// However many files, the folder is looked through for stale temporaries once and the files
// are flushed together, never one by one.
TEST_F(CopyFolderTest, ACopyListsTheFolderOnceAndFlushesOnce) {
    // With the fixture's three files this makes 43, of which only A.chr and B.chr meet an old
    // file.
    for (int i = 0; i < 40; ++i)
        writeFile(source() / (std::string("M").append(std::to_string(i)).append(".chr")), "more");
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::YesToAll};
    FaultyFileSystem counting;
    const CopyOutcome outcome = copy(counting, root_ / "kept");
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.copied.size(), 43U);
    EXPECT_EQ(counting.calls(FaultyFileSystem::Op::Names), 1);
    EXPECT_EQ(counting.calls(FaultyFileSystem::Op::FlushFiles), 1);
    // A keep folder is in use here, so setting the old A.chr and B.chr aside must not add single
    // flushes either.
    EXPECT_EQ(counting.calls(FaultyFileSystem::Op::Flush), 0);
    EXPECT_EQ(readFile(root_ / "kept" / "A.chr"), "old a");
}

TEST_F(CopyFolderTest, ModificationTimesAreKeptInTheCopyAndInWhatItReplaces) {
    fillDestination();
    // Whole seconds: the MinGW library reads a file's time to the second.
    const auto newTime =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) -
        std::chrono::hours(24 * 400);
    // Three distinct times are in play: now, 400 days ago for the sources and 430 days ago for the
    // old A.chr. A copy that lost the time would show about now, and one that mixed up the files
    // would show the wrong of the other two.
    const auto oldTime = newTime - std::chrono::hours(24 * 30);
    for (const char* name : {"A.chr", "B.chr", "C.chr"})
        fs::last_write_time(source() / name, newTime);
    fs::last_write_time(destination() / "A.chr", oldTime);
    questions_.replaceAnswers = {ReplaceAnswer::YesToAll};
    const CopyOutcome outcome = copy(realFileSystem(), root_ / "kept");
    EXPECT_TRUE(outcome.complete());
    for (const char* name : {"A.chr", "B.chr", "C.chr"})
        EXPECT_EQ(fs::last_write_time(destination() / name), newTime) << name;
    EXPECT_EQ(fs::last_write_time(root_ / "kept" / "A.chr"), oldTime);
}

#ifndef _WIN32
// Links and special files are neither followed nor written through; the rest is copied.
TEST_F(CopyFolderTest, LinksAndSpecialFilesAreSkippedAndCounted) {
    // This file is the target of the links. Any write through a link would change its text, which
    // is compared at the end.
    writeFile(root_ / "precious.txt", "not a character");
    fs::create_symlink(root_ / "precious.txt", source() / "Link.chr");
    fs::create_directory(root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", source() / "LinkedFolder");
    // Opening a pipe for reading normally waits for a writer, so a copy that tried to read this
    // one would hang and not merely fail.
    ASSERT_EQ(mkfifo((source() / "Pipe.chr").c_str(), 0600), 0);
    fs::create_directory(destination());
    // The link stands at a target name this time: B.chr is an ordinary source file, but its place
    // in the destination is not an ordinary file.
    fs::create_symlink(root_ / "precious.txt", destination() / "B.chr");
    // No answers are queued, so asking whether to replace the linked B.chr would fail the test.
    questions_.replaceAnswers = {};
    const CopyOutcome outcome = copy();
    // The 6 are A.chr, B.chr, C.chr, Link.chr, LinkedFolder and Pipe.chr. The 4 skipped are the
    // last three and B.chr, whose target is a link.
    EXPECT_EQ(outcome.asked, 6U);
    EXPECT_EQ(outcome.skipped, 4U);
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->file, source() / "B.chr");
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::TargetNotRegular);
    EXPECT_EQ(outcome.copied,
              (std::vector<fs::path>{destination() / "A.chr", destination() / "C.chr"}));
    EXPECT_EQ(readFile(root_ / "precious.txt"), "not a character");
    EXPECT_TRUE(fs::is_symlink(destination() / "B.chr"));
    EXPECT_EQ(destinationNames(), (std::vector<std::string>{"A.chr", "B.chr", "C.chr"}));
    EXPECT_TRUE(questions_.log.empty());
}

TEST(EntriesOfFolder, NamesLinksAndSpecialFilesWithoutFollowingThem) {
    TempDir root;
    writeFile(root / "A.chr", "a");
    fs::create_symlink(root / "A.chr", root / "L.chr");
    ASSERT_EQ(mkfifo((root / "P.chr").c_str(), 0600), 0);
    fs::create_directory(root / "Sub");
    // This name and the subfolder are both missing from the result, which leaves A.chr, L.chr and
    // P.chr, in name order.
    writeFile(root / ".tavrin-1-abcdef.tmp", "a killed save's");
    const auto entries = entriesOfFolder(root.path());
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].kind, EntryKind::RegularFile);
    EXPECT_EQ(entries[1].path.filename(), "L.chr");
    EXPECT_EQ(entries[1].kind, EntryKind::Other);
    EXPECT_TRUE(entries[1].link);
    // A pipe and a link share the kind Other; the link flag is what tells them apart.
    EXPECT_EQ(entries[2].kind, EntryKind::Other);
    EXPECT_FALSE(entries[2].link);
    EXPECT_EQ(countOrdinaryFiles(root.path()), 1U);
}
#endif

// The first "no space" stops the copy there, told once by the outcome, not file by file.
class CopyFolderDiskFullTest : public CopyFolderTest,
                               public ::testing::WithParamInterface<FaultyFileSystem::Op> {};

// Eight files are copied, A.chr to C.chr and D0.chr to D4.chr. Whichever step fails, B.chr must
// still be old at the end.
TEST_P(CopyFolderDiskFullTest, StopsAtTheFirstNoSpaceAndLeavesTheOldFiles) {
    for (int i = 0; i < 5; ++i)
        writeFile(source() / (std::string("D").append(std::to_string(i)).append(".chr")), "more");
    fillDestination();
    questions_.replaceAnswers = {ReplaceAnswer::YesToAll};
    FaultyFileSystem faulty;
    // Create and Write fail on their second call, which is B.chr's, so one file has already passed
    // that step. The flush is shared by the whole batch and happens once, so there it has to be
    // the first call.
    faulty.failAt(GetParam(), GetParam() == FaultyFileSystem::Op::FlushFiles ? 1 : 2,
                  std::make_error_code(std::errc::no_space_on_device));
    const CopyOutcome outcome = copy(faulty);
    ASSERT_TRUE(outcome.firstNotCopied);
    EXPECT_EQ(outcome.firstNotCopied->reason, NotCopiedReason::DiskFull);
    // No "failed" entry follows, unlike after other errors: the outcome's DiskFull reason is the
    // only report.
    EXPECT_EQ(questions_.log, (std::vector<std::string>{"replace A.chr"}));
    // Nothing after the failing file was tried.
    EXPECT_EQ(faulty.calls(FaultyFileSystem::Op::OpenRead),
              GetParam() == FaultyFileSystem::Op::FlushFiles ? 8 : 2);
    EXPECT_EQ(readFile(destination() / "B.chr"), "old b");
    for (const auto& name : destinationNames())
        EXPECT_FALSE(isTemporaryName(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Steps, CopyFolderDiskFullTest,
                         ::testing::Values(FaultyFileSystem::Op::Create,
                                           FaultyFileSystem::Op::Write,
                                           FaultyFileSystem::Op::FlushFiles),
                         [](const auto& param) { return std::string(nameOf(param.param)); });

// A copy of many files writes several at a time; a file that cannot be written is told and
// left old, the rest are copied, and after a full disk no later file (in the folder's order)
// is replaced or kept. The failing call is the nth of its kind, whichever file that is.
TEST_F(CopyFolderTest, WritingSeveralAtATimeEachFileEndsOldOrNewInTheFoldersOrder) {
    // Both kinds of error are needed: no space ends the copy at the failing file, while an I/O
    // error costs that file alone.
    const struct {
        FaultyFileSystem::Op op;
        std::errc error;
    } cases[] = {{FaultyFileSystem::Op::Create, std::errc::no_space_on_device},
                 {FaultyFileSystem::Op::Write, std::errc::no_space_on_device},
                 {FaultyFileSystem::Op::Write, std::errc::io_error},
                 {FaultyFileSystem::Op::Close, std::errc::io_error}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.op)) + " " + std::make_error_code(c.error).message());
        // Each case starts from empty folders. On the first pass there is nothing to remove, which
        // remove_all does not treat as an error.
        fs::remove_all(root_ / "many");
        const fs::path from = root_ / "many" / "Characters";
        const fs::path to = root_ / "many" / "CharactersBACKUP";
        const fs::path kept = root_ / "many" / "kept";
        fs::create_directories(from);
        fs::create_directories(to);
        std::vector<std::string> names;
        for (int i = 0; i < 60; ++i) {
            // Starting at 100 gives F100.chr to F159.chr, all of the same length, so alphabetical
            // order equals the order of creation. The comparisons with the failing position below
            // depend on that.
            names.push_back(std::string("F").append(std::to_string(100 + i)).append(".chr"));
            writeFile(from / names.back(), "new " + names.back());
            writeFile(to / names.back(), "old " + names.back());
        }
        ScriptedQuestions questions;
        questions.replaceAnswers = {ReplaceAnswer::YesToAll};
        FaultyFileSystem faulty;
        faulty.takeCallsFromManyThreads();
        // With several writers the 17th call need not belong to the 17th file, F116.chr, so the
        // test may not assume which file fails.
        faulty.failAt(c.op, 17, std::make_error_code(c.error));
        const CopyOutcome outcome = copyFolderFiles(faulty, {from, to, kept}, questions);

        ASSERT_TRUE(outcome.firstNotCopied);
        // The outcome says which file failed; its position in names then decides what to expect of
        // every other file.
        const auto failing =
            std::ranges::find(names, outcome.firstNotCopied->file.filename().string());
        // Guards the later use of *failing, which would be invalid at end().
        ASSERT_NE(failing, names.end());
        const bool full = c.error == std::errc::no_space_on_device;
        EXPECT_EQ(outcome.firstNotCopied->reason,
                  full ? NotCopiedReason::DiskFull : NotCopiedReason::Failed);
        // The single question comes from the first file. Only an error other than a full disk adds
        // a line, and just one, for the failing file.
        const std::vector<std::string> told =
            full ? std::vector<std::string>{"replace F100.chr"}
                 : std::vector<std::string>{"replace F100.chr", "failed " + *failing};
        EXPECT_EQ(questions.log, told);
        std::size_t copied = 0;
        for (auto name = names.begin(); name != names.end(); ++name) {
            // Were F116.chr to fail, a full disk would leave the 16 files before it replaced, and
            // an I/O error all 59 others. The failing file itself stays old in both cases.
            const bool replaced = name < failing || (!full && name > failing);
            EXPECT_EQ(readFile(to / *name), (replaced ? "new " : "old ") + *name);
            // Keeping and replacing go together: a file left old must not have a kept copy either,
            // even if another thread was already working on it.
            EXPECT_EQ(fs::exists(kept / *name), replaced) << *name;
            if (replaced) {
                EXPECT_EQ(readFile(kept / *name), "old " + *name);
                ++copied;
            }
        }
        EXPECT_EQ(outcome.copied.size(), copied);
        EXPECT_EQ(outcome.kept.size(), copied);
        // Threads may finish in any order, but the outcome lists the files in the folder's order.
        EXPECT_TRUE(std::ranges::is_sorted(outcome.copied));
        // The kept folder is searched as well, not only the destination.
        for (const fs::path& folder : {to, kept})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_FALSE(isTemporaryName(entry.path().filename().string())) << entry.path();
    }
}

// A file whose name appears in the destination after the copy found it absent is replaced, as
// a rename replaces it, whether the copy was written without a name or under a temporary one.
TEST_F(CopyFolderTest, AFileThatAppearsMeanwhileIsReplacedAndNoTemporaryIsLeft) {
    // Stays sorted as it grows: i runs from 10 to 76, always two digits, so M10.chr to M76.chr
    // follow C.chr in order. That is 67 more files, 70 in all, and the list can be compared
    // directly with destinationNames().
    std::vector<std::string> all = {"A.chr", "B.chr", "C.chr"};
    for (std::size_t i = 10; i < 77; ++i) {
        all.push_back(numberedName(i));
        writeFile(source() / all.back(), numberedText(i));
    }
    for (const bool nameless : {true, false}) {
        SCOPED_TRACE(nameless ? "without a name" : "under a temporary name");
        fs::remove_all(destination());
        fs::create_directory(destination());
        ScriptedQuestions questions;
        // By index 2 the copy has passed A.chr, at index 0, and found its place free. Writing the
        // file now makes it appear between that check and the moment the new A.chr gets its name.
        questions.beforeFile = [&](std::size_t index) {
            if (index == 2)
                writeFile(destination() / "A.chr", "appeared");
        };
        FaultyFileSystem faulty;
        // FaultyFileSystem offers files without a name only when told to, so the other pass takes
        // the temporary names.
        if (nameless)
            faulty.allowNamelessFiles();
        const CopyOutcome outcome =
            copyFolderFiles(faulty, {source(), destination(), {}}, questions);
        EXPECT_TRUE(outcome.complete());
        EXPECT_EQ(outcome.copied.size(), all.size());
        // The replace question belongs to the earlier check, so a file that appears after it is
        // replaced without being asked about.
        EXPECT_TRUE(questions.log.empty());
        EXPECT_EQ(readFile(destination() / "A.chr"), "new a");
        EXPECT_EQ(readFile(destination() / "C.chr"), "new c");
        EXPECT_EQ(destinationNames(), all);
    }
}

#ifdef __linux__
// Support depends on the file system that holds the folder, so this tries it: it creates one such
// file and closes it. The file never gets a name, so nothing is left to delete. Room must also be
// reported for 64, the batch size at which the test below expects nameless files.
bool namelessFilesWorkIn(const fs::path& folder) {
    FileSystem& fs = realFileSystem();
    auto file = fs.createNameless(folder, {});
    if (!file)
        return false;
    (void)fs.close(*file);
    return fs.roomForNamelessFiles(64) > 0;
}

// What a copy must preserve, gathered from the disk. The defaulted comparison covers all three
// fields, so two whole destinations can be compared as maps.
struct CopiedFile {
    std::string content;
    unsigned mode;
    fs::file_time_type time;
    bool operator==(const CopiedFile&) const = default;
};

// A copy of many files into a folder that holds none of them writes each without a name and
// names it once flushed: the same files, permissions and times as written under temporary
// names, with no temporary name ever made, one at a time or several. A copy of a few files
// (flushed one by one) keeps temporary names.
TEST_F(CopyFolderTest, AFreshCopyWithoutNamesGivesWhatTemporaryNamesGive) {
    if (!namelessFilesWorkIn(root_.path()))
        GTEST_SKIP() << "no files without a name here";
    const auto time = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) -
                      std::chrono::hours(24 * 400);
    // Group-readable, private and read-only: three different modes, so a default applied to all
    // files would be noticed.
    const std::map<std::string, fs::perms> modes = {{"A.chr", static_cast<fs::perms>(0640)},
                                                    {"B.chr", static_cast<fs::perms>(0600)},
                                                    {"C.chr", static_cast<fs::perms>(0444)}};
    for (const auto& [name, mode] : modes) {
        fs::permissions(source() / name, mode);
        // The letter's code serves as a number of hours, 65 for A, 66 for B and 67 for C, which
        // gives each file its own time.
        fs::last_write_time(source() / name, time - std::chrono::hours(name[0]));
    }
    // Runs one fresh copy and returns the destination as name to content, mode and time. It
    // deletes the destination first, so the result has to be read into the map before the next
    // call. The counts are checked in here for both ways of writing.
    const auto copied = [&](std::size_t files, bool severalWriters, bool nameless) {
        SCOPED_TRACE(std::to_string(files) + (severalWriters ? " several" : " one") +
                     (nameless ? " without names" : " under temporaries"));
        fs::remove_all(destination());
        ScriptedQuestions questions;
        questions.createAnswers = {true};
        FaultyFileSystem faulty;
        if (severalWriters)
            faulty.takeCallsFromManyThreads();
        if (nameless)
            faulty.allowNamelessFiles();
        const CopyOutcome outcome =
            copyFolderFiles(faulty, {source(), destination(), {}}, questions);
        EXPECT_TRUE(outcome.complete());
        EXPECT_EQ(outcome.copied.size(), files);
        EXPECT_TRUE(std::ranges::is_sorted(outcome.copied));
        // Nameless files are expected from 64 files on: 0 for a copy of 3, all 64 for 64, all 100
        // for 100, and 0 whenever they are not allowed.
        const std::size_t named = nameless && files >= 64 ? files : 0;
        EXPECT_EQ(faulty.calls(FaultyFileSystem::Op::CreateNameless), named);
        EXPECT_EQ(faulty.calls(FaultyFileSystem::Op::NameFile), named);
        // Each file goes exactly one way, so the temporary names account for all the rest.
        EXPECT_EQ(faulty.calls(FaultyFileSystem::Op::Create), files - named);
        EXPECT_EQ(faulty.calls(FaultyFileSystem::Op::Rename), files - named);
        std::map<std::string, CopiedFile> result;
        for (const auto& entry : fs::directory_iterator(destination()))
            result[entry.path().filename().string()] = {
                readFile(entry.path()), static_cast<unsigned>(entry.status().permissions()),
                entry.last_write_time()};
        return result;
    };
    // One case below the limit of 64, one exactly on it, and one above it with several writers.
    const struct {
        std::size_t files;
        bool severalWriters;
    } cases[] = {{3, false}, {64, false}, {100, true}};
    for (const auto& c : cases) {
        // A.chr, B.chr and C.chr already count as three, so starting at 3 brings the total to
        // c.files. The source only grows from case to case; earlier files are written again with
        // the same text.
        for (std::size_t i = 3; i < c.files; ++i)
            writeFile(source() / numberedName(i), numberedText(i));
        const auto nameless = copied(c.files, c.severalWriters, true);
        EXPECT_EQ(nameless, copied(c.files, c.severalWriters, false));
        ASSERT_EQ(nameless.size(), c.files);
        for (const auto& [name, file] : nameless) {
            EXPECT_EQ(file.content, readFile(source() / name)) << name;
            EXPECT_EQ(file.time, fs::last_write_time(source() / name)) << name;
        }
        // Modes carry over unchanged where the owner may already write. Only 0444 changes, gaining
        // the owner's write bit 0200 to become 0644.
        EXPECT_EQ(nameless.at("A.chr").mode, 0640U);
        EXPECT_EQ(nameless.at("B.chr").mode, 0600U);
        // Still writable by its owner, for the next backup, as any copy of a read-only file.
        EXPECT_EQ(nameless.at("C.chr").mode, 0644U);
    }
}

// Each step of a file without a name that fails leaves that file absent and no temporary; a
// system that refuses such files gets temporary names for the rest of the copy.
TEST_F(CopyFolderTest, AFailedStepOfAFileWithoutANameLeavesItAbsent) {
    if (!namelessFilesWorkIn(root_.path()))
        GTEST_SKIP() << "no files without a name here";
    std::vector<std::string> all = {"A.chr", "B.chr", "C.chr"};
    // Brings the source to 70 files, enough for the copy to write without names.
    for (std::size_t i = 10; i < 77; ++i) {
        all.push_back(numberedName(i));
        writeFile(source() / all.back(), numberedText(i));
    }
    using Op = FaultyFileSystem::Op;
    const struct {
        Op op;
        int nth;
        std::errc error;
        // Must be sorted, since it is subtracted from all with set_difference.
        std::vector<std::string> missing; // from the destination afterwards
        // Empty when the copy is expected to count as complete in spite of the fault.
        std::optional<NotCopiedReason> reason;
        // If the first nameless file is refused, all 70 files get temporary names; if the second
        // is, A.chr already has its nameless file and 69 remain. The other faults do not cause a
        // change of method, so they expect 0.
        int temporaries; // files created under temporary names
    } cases[] = {
        {Op::CreateNameless, 1, std::errc::operation_not_supported, {}, std::nullopt, 70},
        {Op::CreateNameless, 2, std::errc::invalid_argument, {}, std::nullopt, 69},
        {Op::Write, 1, std::errc::io_error, {"A.chr"}, NotCopiedReason::Failed, 0},
        {Op::FlushOpenFiles, 1, std::errc::io_error, all, NotCopiedReason::Failed, 0},
        {Op::FlushOpenFiles, 1, std::errc::no_space_on_device, all, NotCopiedReason::DiskFull, 0},
        {Op::NameFile, 2, std::errc::io_error, {"B.chr"}, NotCopiedReason::Failed, 0},
        // After the names are in place: a flush that fails does not undo them.
        {Op::FlushOpenFiles, 2, std::errc::io_error, {}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.op)) + " " + std::to_string(c.nth) + " " +
                     std::make_error_code(c.error).message());
        fs::remove_all(destination());
        ScriptedQuestions questions;
        questions.createAnswers = {true};
        FaultyFileSystem faulty;
        faulty.allowNamelessFiles();
        faulty.failAt(c.op, c.nth, std::make_error_code(c.error));
        const CopyOutcome outcome =
            copyFolderFiles(faulty, {source(), destination(), {}}, questions);
        std::vector<std::string> names;
        // Both ranges have to be sorted for this. When missing equals all, the result is empty.
        std::ranges::set_difference(all, c.missing, std::back_inserter(names));
        // The folder exists even when no file arrived, because it was created right after the yes;
        // listing it would throw otherwise.
        EXPECT_EQ(destinationNames(), names);
        for (const std::string& name : names)
            EXPECT_EQ(readFile(destination() / name), readFile(source() / name));
        EXPECT_EQ(outcome.copied.size(), names.size());
        EXPECT_EQ(outcome.firstNotCopied.has_value(), c.reason.has_value());
        // The EXPECT above does not stop the test, so both optionals are checked before they are
        // dereferenced.
        if (outcome.firstNotCopied && c.reason) {
            EXPECT_EQ(outcome.firstNotCopied->reason, *c.reason);
        }
        EXPECT_EQ(faulty.calls(Op::Create), c.temporaries);
    }
}
#endif

// A missing folder counts as 0 and is no error. A subfolder and a name starting with a dot do not
// raise the count; A.chr does.
TEST(CountOrdinaryFiles, CountsRegularVisibleFilesOnly) {
    TempDir root;
    EXPECT_EQ(countOrdinaryFiles(root / "missing"), 0U);
    fs::create_directory(root / "Sub");
    writeFile(root / ".hidden", "x");
    EXPECT_EQ(countOrdinaryFiles(root.path()), 0U);
    writeFile(root / "A.chr", "x");
    EXPECT_EQ(countOrdinaryFiles(root.path()), 1U);
}

} // namespace
} // namespace tavrin::testing
