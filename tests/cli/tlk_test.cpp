/*
 * Runs the tlk commands get and append on table files and compares the exit status, both output
 * streams and the bytes left on disk. Texts go in and out as UTF-8, printed as JSON strings, while
 * the table stores them in Windows-1252, so the same word is spelled differently in the two kinds
 * of expectation. A refused command has to leave its table byte for byte as it was.
 */
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

using Tlk = CliTest;

// The references are out of order to show that the output follows the arguments. 5 is one past the
// last entry and 4294967295 is the largest reference there is; both print a placeholder and still
// count as success.
TEST_F(Tlk, GetPrintsEachTextAsAJsonStringALine) {
    const auto run =
        runCli({"tlk", "get", tlk.string(), "0", "4", "2", "3", "5", "4294967295", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "\"Imoen\"\n"
                       "\"Minsc\"\n"
                       "\"\"\n"
                       "\"Caf\u00e9 \u20ac \\\"q\\\"\\n\"\n"
                       "\"<Invalid Reference>\"\n"
                       "\"<No Text>\"\n"
                       "\"Imoen the Thief\"\n");
}

TEST_F(Tlk, AppendPrintsTheNewReferencesAndGetReadsThemBack) {
    const auto run = runCli({"tlk", "append", tlk.string(), "Jaheira", "", "na\u00efve"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "5\n6\n7\n");
    // The ï arrives as two bytes of UTF-8 and is stored as the single byte 0xEF. The empty text
    // gets an entry and a reference like the others.
    EXPECT_EQ(tableBytes(), tlkWithAppended(kTableTexts, {"Jaheira", "", "na\xefve"}));
    EXPECT_EQ(runCli({"tlk", "get", tlk.string(), "5", "6", "7", "0"}).out,
              "\"Jaheira\"\n\"\"\n\"na\u00efve\"\n\"Imoen\"\n");
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 1);
}

TEST_F(Tlk, RefusalsLeaveTheTableAsItWas) {
    const std::string table = tableBytes();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err; // its beginning
    };
    const std::string lead = "There has been an error in the program. The specific information "
                             "for this error is as follows:\n";
    // Status 1 is a refused value or table, 2 a wrong command line. 4294967296 is one more than
    // the largest reference. "ok" could be stored, but the text after it cannot, so neither is
    // appended.
    const Case cases[] = {
        {{"tlk", "get", tlk.string(), "abc"}, 1, "Refused \"abc\": not a string reference.\n"},
        {{"tlk", "get", tlk.string(), "-1"}, 1, "Refused \"-1\": not a string reference.\n"},
        {{"tlk", "get", tlk.string(), "4294967296"}, 1, "Refused \"4294967296\""},
        {{"tlk", "append", tlk.string(), "ok", "\u4e2d"},
         1,
         "Refused \"\u4e2d\": a character that Windows-1252 cannot hold.\n"},
        {{"tlk", "get", (dir / "none.tlk").string(), "0"},
         1,
         lead + "none.tlk in " + dir.path().string() + ": No such file or directory.\n"},
        {{"tlk", "append", (dir / "none.tlk").string(), "x"}, 1, lead},
        {{"tlk", "get", tlk.string()}, 2, "Usage: tavrin-cli"},
        {{"tlk", "append", tlk.string()}, 2, "Usage: tavrin-cli"},
        {{"tlk", "put", tlk.string(), "x"}, 2, "Usage: tavrin-cli"},
        {{"tlk"}, 2, "Usage: tavrin-cli"},
    };
    for (const Case& c : cases) {
        const auto run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back();
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(tableBytes(), table);
    }
    // Append does not create a table that is missing.
    EXPECT_FALSE(fs::exists(dir / "none.tlk"));
}

TEST_F(Tlk, AppendRefusesATableWhoseEntriesDoNotEndAtItsData) {
    const auto forged = dir / "forged.tlk";
    // One entry ends at 18 + 26 = 44, but the header puts the data at 50. The ten added bytes keep
    // the text within the file, so the gap is what append refuses.
    writeFile(forged, TlkBuilder().text("a").dataOffset(50).bytes() + std::string(10, 'x'));
    const std::string bytes = readFile(forged);
    const auto run = runCli({"tlk", "append", forged.string(), "b"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("There has been an error in the program.")) << run.err;
    EXPECT_EQ(readFile(forged), bytes);
}

TEST_F(Tlk, AppendRefusesTheCorpusEmptyTable) {
    SKIP_WITHOUT_CORPUS();
    // A copy is used, so that the corpus file itself is not at risk from append.
    const auto empty = dir / "dialog.tlk";
    fs::copy_file(corpusFolder() / "tlk" / "gemrb_tests_minimal_dialog.tlk", empty);
    const std::string bytes = readFile(empty);
    const auto run = runCli({"tlk", "append", empty.string(), "b"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("There has been an error in the program.")) << run.err;
    EXPECT_EQ(readFile(empty), bytes);
    EXPECT_EQ(runCli({"tlk", "get", empty.string(), "0"}).out, "\"<Invalid Reference>\"\n");
}

} // namespace
} // namespace tavrin::testing
