/*
 * Tests reading texts from a dialog table by reference and appending new ones behind the old.
 * Tables are built in memory, written to a temporary folder and then read or appended to; the
 * results are compared as texts, as whole files and as error messages. The fixture keeps the
 * result of the last append, so a test appends first and then asks for its references or its
 * error. Several tests also list the folder, because an append works through a temporary file that
 * must not stay behind. The last one makes the write steps fail in turn and expects the old table
 * back.
 */
#include "model/dialog_tlk.h"

#include "tests/model/builders.h"

#include <array>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavrin {
namespace {

using testing::FaultyFileSystem;
using testing::numberAt;
using testing::readFile;
using testing::TempDir;
using testing::TlkBuilder;
using testing::tlkWithAppended;
using testing::writeFile;

// Goes before the detail in the expected error texts. It ends in a carriage return, and the tests
// add the closing full stop themselves.
const std::string kLead = "There has been an error in the program. The specific information "
                          "for this error is as follows:\r";

// GoogleTest makes a new fixture object for each test, so tests share neither the folder nor the
// last append's result.
class DialogTlkTest : public ::testing::Test {
protected:
    // Sets the path without creating the file, so that a test can also start with no table at all.
    void SetUp() override { path = dir / "Dialog.tlk"; }

    // A failed read is reported with its error text and then gives an empty list, so the caller's
    // comparison goes on without touching a missing value.
    std::vector<std::string> read(std::vector<std::uint32_t> references) {
        auto texts = readTexts(path, references);
        EXPECT_TRUE(texts) << (texts ? "" : texts.error().boxText());
        return texts.value_or(std::vector<std::string>{});
    }
    // Keeps the result instead of returning it, and a second call replaces the first one's. Tests
    // that need a write to fail pass their own file system.
    void append(std::vector<std::string> texts, FileSystem& fs = realFileSystem()) {
        appended_ = appendTexts(path, texts, fs);
    }
    bool failed() const { return !appended_; }
    std::string errorText() const { return appended_ ? "" : appended_.error().boxText(); }
    // Empty after a failed append, so tests check failed() first to get the real reason.
    std::vector<std::uint32_t> references() const {
        return appended_.value_or(std::vector<std::uint32_t>{});
    }

    TempDir dir;
    std::filesystem::path path;
    TlkResultOf<std::vector<std::uint32_t>> appended_;
};

TEST_F(DialogTlkTest, ReadsTextsByReference) {
    // The four texts have references 0 to 3, so 4 is the first invalid one. The bytes E9 and 80
    // are Windows-1252 and come back as UTF-8. Results follow the order of the request, not that
    // of the table.
    writeFile(path, TlkBuilder().text("First").text("").text("Caf\xe9 \x80").text("Last").bytes());
    EXPECT_EQ(read({0, 3, 4, kNoTextReference, 1, 2}),
              (std::vector<std::string>{"First", "Last", "<Invalid Reference>", "<No Text>", "",
                                        "Caf\u00e9 \u20ac"}));
}

// A table cut short, in its entries or in its texts, is told in the error box, in the words of
// the append's check, never read as empty or partial names.
TEST_F(DialogTlkTest, ATableCutShortIsToldWithTheEntryThatRunsPastItsEnd) {
    // The header takes 18 bytes and an entry 26, so cutting at 18 + 26 + 5 leaves entry 0 whole
    // and five bytes of entry 1. The forged length of 4000000000 is more than a signed 32-bit
    // number holds, and it must be refused rather than wrap or be allocated.
    const std::string whole = TlkBuilder().text("Zero").text("Imoen").text("Imoen").bytes();
    const std::string at = path.string();
    const struct {
        const char* what;
        std::string bytes;
        std::uint32_t reference;
        std::string detail;
    } cases[] = {
        {"inside the entries", whole.substr(0, 18 + 26 + 5), 1,
         at + " is cut short: its entry 1 lies past the end of the file"},
        {"inside the texts", whole.substr(0, whole.size() - 3), 2,
         at + " is cut short: the text of its entry 2 ends past the end of the file"},
        {"a forged length", TlkBuilder().text("Whole").entry(3, 4000000000u).bytes(), 1,
         at + " is cut short: the text of its entry 1 ends past the end of the file"},
        {"a forged count", TlkBuilder().text("One").count(1000000).bytes(), 999999,
         at + " is cut short: its entry 999999 lies past the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        const std::array references = {c.reference};
        const auto texts = readTexts(path, references);
        ASSERT_FALSE(texts);
        EXPECT_EQ(texts.error().boxText(), kLead + c.detail + ".");
    }
    // What lies inside the file still reads.
    writeFile(path, whole.substr(0, whole.size() - 3));
    // Three bytes are gone from the text of entry 2 alone, so a table cut short fails only for
    // references that need the lost part.
    EXPECT_EQ(read({0, 1}), (std::vector<std::string>{"Zero", "Imoen"}));
}

TEST_F(DialogTlkTest, AMissingTableFailsWithTheSystemDescriptionAndIsNotCreated) {
    // The system's reason, with the table and its folder it is about.
    const std::string expected =
        kLead + "Dialog.tlk in " + path.parent_path().string() + ": No such file or directory.";
    const std::vector<std::uint32_t> zero = {0};
    auto texts = readTexts(path, zero);
    ASSERT_FALSE(texts);
    EXPECT_EQ(texts.error().boxText(), expected);
    // An append to a missing table gives the same message as a read. The empty folder afterwards
    // shows that neither a table nor a temporary file was made.
    append({"New"});
    EXPECT_TRUE(failed());
    EXPECT_EQ(errorText(), expected);
    EXPECT_TRUE(dir.names().empty());
    // The failure isn't remembered: once the table is there, the same path reads normally.
    writeFile(path, TlkBuilder().text("Back").bytes());
    EXPECT_EQ(read({0}), std::vector<std::string>{"Back"});
}

TEST_F(DialogTlkTest, AppendsTwoTextsBehindTheOldOnes) {
    // C = 5, D = 148, file length 198; the last entry has offset 40 and length 10.
    TlkBuilder table;
    for (const char* text : {"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee"})
        table.text(text);
    const std::string before = table.bytes();
    ASSERT_EQ(before.size(), 198u);
    writeFile(path, before);

    append({"Hi", "Bob"});
    ASSERT_FALSE(failed()) << errorText();
    EXPECT_EQ(references(), (std::vector<std::uint32_t>{5, 6}));
    const std::string after = readFile(path);
    // Two new entries take 2 * 26 = 52 bytes, and "Hi" and "Bob" take 5.
    ASSERT_EQ(after.size(), 198u + 52 + 5);
    EXPECT_EQ(numberAt(after, 10, 4), 7);
    // The data area moves behind seven entries: 18 + 7 * 26 = 200. Text offsets count from the
    // start of that area, so the old entries stay valid without a change.
    EXPECT_EQ(numberAt(after, 14, 4), 200);
    EXPECT_EQ(after.substr(0, 10), before.substr(0, 10));
    EXPECT_EQ(after.substr(18, 130), before.substr(18, 130)); // the old entries
    const std::string entries = after.substr(148, 52);
    // The old data is 50 bytes long, so "Hi" gets offset 0x32 with length 2, and "Bob" follows at
    // 0x34 with length 3. Both start with the flag value 3 and have zeros up to the offset.
    EXPECT_EQ(entries, std::string("\3\0", 2) + std::string(16, '\0') +
                           std::string("\x32\0\0\0\2\0\0\0", 8) + std::string("\3\0", 2) +
                           std::string(16, '\0') + std::string("\x34\0\0\0\3\0\0\0", 8));
    EXPECT_TRUE(after.ends_with("dddddddddd"
                                "eeeeeeeeeeHiBob"));
    EXPECT_EQ(read({5, 6, 0, 4}),
              (std::vector<std::string>{"Hi", "Bob", "aaaaaaaaaa", "eeeeeeeeee"}));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Dialog.tlk"});
}

TEST_F(DialogTlkTest, AppendedTextsAreStoredInWindows1252AndMayBeEmpty) {
    writeFile(path, TlkBuilder().text("Old").bytes());
    append({"", "J\u00e4ger"});
    ASSERT_FALSE(failed()) << errorText();
    // The umlaut takes one byte in the table but two in UTF-8, so the stored length must be that
    // of the converted text. The empty text still gets an entry and a reference of its own.
    EXPECT_EQ(readFile(path), tlkWithAppended({"Old"}, {"", "J\xe4ger"}));
    EXPECT_EQ(read({1, 2}), (std::vector<std::string>{"", "J\u00e4ger"}));
}

TEST_F(DialogTlkTest, NewTextsGoAtTheEndOfTheDataEvenWhenTheLastEntryIsNotTheLastText) {
    // The last entry points at the first text; the data area holds 20 bytes.
    writeFile(path, TlkBuilder().text("0123456789").text("abcdefghij").entry(0, 5).bytes());
    append({"New"});
    ASSERT_FALSE(failed()) << errorText();
    EXPECT_EQ(read({0, 1, 2, 3}),
              (std::vector<std::string>{"0123456789", "abcdefghij", "01234", "New"}));
}

TEST_F(DialogTlkTest, AppendsToATableWithoutEntries) {
    // The table is just its 18-byte header. There is no last entry to go by, and the first new
    // reference is 0.
    writeFile(path, TlkBuilder().bytes());
    append({"Only", "Two"});
    ASSERT_FALSE(failed()) << errorText();
    EXPECT_EQ(references(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(readFile(path), tlkWithAppended({}, {"Only", "Two"}));
}

TEST_F(DialogTlkTest, RefusesATableWhoseDataDoesNotFollowItsEntries) {
    // The data must start right behind the entries, at 18 + 26 * count: 18 for none and 44 for
    // one. In the third case two entries would end at 70, but the file ends at 50.
    const struct {
        const char* what;
        std::string bytes;
        std::string detail;
    } cases[] = {
        {"data offset 0 on an empty table", TlkBuilder().dataOffset(0).data("\n").bytes(),
         " cannot take new texts: its data area starts at 0 instead of 18, behind its 0 entries"},
        {"data behind a gap",
         TlkBuilder().text("x").dataOffset(50).data(std::string(20, ' ')).bytes(),
         " cannot take new texts: its data area starts at 50 instead of 44, behind its 1 entries"},
        {"entries cut off", TlkBuilder().text("x").text("y").bytes().substr(0, 50),
         " cannot take new texts: the file ends at 50, inside its 2 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        append({"A", "B"});
        EXPECT_TRUE(failed());
        EXPECT_EQ(errorText(), kLead + path.string() + c.detail + ".");
        EXPECT_EQ(readFile(path), c.bytes);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Dialog.tlk"});
        // Preparing with no texts fails in the same way, so the table can be checked before it is
        // known whether there is anything to append.
        auto prepared = prepareAppend(path, std::vector<std::string>{});
        ASSERT_FALSE(prepared);
        EXPECT_EQ(prepared.error().boxText(), kLead + path.string() + c.detail + ".");
    }
}

TEST_F(DialogTlkTest, TheTypedCallsAppendFromTheStringCountAndReadBack) {
    writeFile(path, TlkBuilder().text("a").text("b").text("c").bytes());
    const std::vector<std::string> texts = {"d", "Caf\u00e9"};
    // The first new reference equals the old count, 3. After the append the table has five texts,
    // so reference 5 below is one past the last.
    EXPECT_EQ(appendTexts(path, texts), (std::vector<std::uint32_t>{3, 4}));
    const std::vector<std::uint32_t> references = {4, 0, 5, kNoTextReference};
    EXPECT_EQ(readTexts(path, references),
              (std::vector<std::string>{"Caf\u00e9", "a", "<Invalid Reference>", "<No Text>"}));
    EXPECT_EQ(readFile(path), tlkWithAppended({"a", "b", "c"}, {"d", "Caf\xe9"}));
}

TEST_F(DialogTlkTest, CopiesAreasOfWholeBlocksExactly) {
    // 32768 entries make an entry table of 13 whole 64 KiB blocks; the data area is 2 blocks.
    std::vector<std::string> texts(32768, "");
    // 32768 * 26 = 851968 bytes, which is 13 * 65536, and these two texts fill one block each.
    // With no partial block at the end, a copy loop that expects a remainder or stops one block
    // early would show here.
    texts[0] = std::string(65536, 'x');
    texts[1] = std::string(65536, 'y');
    std::vector<std::string> appended = {"tail"};
    TlkBuilder table;
    for (const std::string& text : texts)
        table.text(text);
    writeFile(path, table.bytes());
    append(appended);
    ASSERT_FALSE(failed()) << errorText();
    EXPECT_EQ(readFile(path), tlkWithAppended(texts, appended));
}

TEST_F(DialogTlkTest, AKilledAppendsTemporaryFileIsRemovedAndTheUsersOwnFilesStay) {
    // The name holds the id of a process that has ended, which marks the file as left over rather
    // than in use by a running append.
    const std::string stale =
        ".tavrin-" + std::to_string(testing::endedProcessId()) + "-abc123.tmp";
    writeFile(dir / stale, std::string(5000, '#'));
    writeFile(dir / "Dialog.iee", "mine");
    // Ends in .tmp but lacks the prefix and process id of the program's own temporary files, so
    // the cleanup must leave it.
    writeFile(dir / "Dialog.tlk.tmp", "mine too");
    writeFile(path, TlkBuilder().text("Old").bytes());
    append({"New"});
    ASSERT_FALSE(failed()) << errorText();
    EXPECT_EQ(readFile(path), tlkWithAppended({"Old"}, {"New"}));
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"Dialog.iee", "Dialog.tlk", "Dialog.tlk.tmp"}));
    EXPECT_EQ(readFile(dir / "Dialog.iee"), "mine");
}

// A killed commit leaves the old table as a second name of its data: the same file as the
// table, but a stale temporary file by its name.
TEST_F(DialogTlkTest, AKilledCommitsSecondNameOfTheTableIsRemovedByName) {
    writeFile(path, TlkBuilder().text("Old").bytes());
    const std::string stale =
        ".tavrin-" + std::to_string(testing::endedProcessId()) + "-abcdef.tmp";
    // A check for whether the two are the same file would say yes and spare the leftover, so the
    // cleanup has to go by the name.
    std::filesystem::create_hard_link(path, dir / stale);
    append({"New"});
    ASSERT_FALSE(failed()) << errorText();
    EXPECT_EQ(readFile(path), tlkWithAppended({"Old"}, {"New"}));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Dialog.tlk"});
}

#ifndef _WIN32 // POSIX permission bits and links
TEST_F(DialogTlkTest, ReplacesTheRealFileBehindALinkAndKeepsItsPermissions) {
    std::filesystem::create_directory(dir / "real");
    const auto real = dir / "real" / "Dialog.tlk";
    writeFile(real, TlkBuilder().text("Old").bytes());
    ::chmod(real.c_str(), 0640);
    // The link target is relative and resolves from the link's own folder. Replacing the link
    // itself would leave the real table old and turn the link into a plain file.
    std::filesystem::create_symlink("real/Dialog.tlk", path);
    append({"New"});
    ASSERT_FALSE(failed()) << errorText();
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readFile(real), tlkWithAppended({"Old"}, {"New"}));
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0640));
    // One name in the real folder means that no temporary file was left beside the table there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"),
                            std::filesystem::directory_iterator()),
              1);
}
#endif

TEST_F(DialogTlkTest, AFailureAtAnyStepOfAnAppendLeavesTheTableAsItWas) {
    const std::string before = TlkBuilder().text("Old").text("Older").bytes();
    writeFile(path, before);
    // A first run without failures counts how often each step is called. Those counts set the
    // limits of the loop below, so it follows the append when its number of writes changes.
    FaultyFileSystem counting;
    append({"A", "B"}, counting);
    ASSERT_FALSE(failed());
    const std::string after = readFile(path);

    for (auto op : testing::kWriteSteps) {
        for (int nth = 1; nth <= counting.calls(op); ++nth) {
            SCOPED_TRACE(std::string(testing::nameOf(op)) + " " + std::to_string(nth));
            // Each round starts from the old table again, with a new file system whose call counts
            // start afresh.
            writeFile(path, before);
            FaultyFileSystem fs;
            fs.failAt(op, nth);
            append({"A", "B"}, fs);
            EXPECT_TRUE(failed());
            EXPECT_EQ(errorText(), kLead + "Dialog.tlk in " + path.parent_path().string() +
                                       ": Input/output error.");
            // The old bytes must survive whichever step fails, and the folder must hold nothing
            // else.
            EXPECT_EQ(readFile(path), before);
            EXPECT_EQ(dir.names(), std::vector<std::string>{"Dialog.tlk"});
        }
    }
    // Guards against a loop that ran zero rounds: with no counted calls the test would pass
    // without having failed a single step.
    EXPECT_GT(counting.calls(FaultyFileSystem::Op::Write), 3);
    EXPECT_EQ(counting.calls(FaultyFileSystem::Op::Flush), 1);
    EXPECT_EQ(counting.calls(FaultyFileSystem::Op::Rename), 1);
    EXPECT_NE(after, before);
}

} // namespace
} // namespace tavrin
