/*
 * Checks the answers that need no game folder: help, version and the refusal of malformed command
 * lines. It calls runCli directly, so the program gets just the words listed. Asked-for help goes
 * to standard output with status 0, while usage after a mistake goes to standard error with status
 * 2.
 */
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

TEST(Cli, AnswersHelpAndVersion) {
    const auto help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: tavrin-cli")) << help.out;
    EXPECT_EQ(help.err, "");
    const auto version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavrin-cli 1.0.0\n");
}

TEST(Cli, MalformedCommandLineGivesUsageAndStatusTwo) {
    // The creature files named here are not created by the test, so status 2 shows that the words
    // alone were enough to refuse the line.
    const std::vector<std::vector<std::string>> malformed = {
        {},
        {"--frobnicate"},
        {"--help", "show"},
        {"frob", "x"},
        {"show"},
        {"show", "a.cre", "--json-lines", "--json-lines"},
        {"show", "--json-lines"},
        {"show", "a.cre", "--output", "b.cre"},
        {"show", "a.cre", "--game"},
        {"show", "a.cre", "--game", "x", "--game", "y"},
        {"show", "a.cre", "--verbose"},
        {"set"},
        {"set", "a.cre", "--output"},
        {"set", "a.cre", "--output", "x", "--output", "y"},
        {"export-rvh", "a.cre"},
        {"export-rvh", "a.cre", "b.rvh", "c.rvh"},
        {"export-rvh", "a.cre", "b.rvh", "--output", "c"},
    };
    for (const auto& arguments : malformed) {
        const auto run = runCli(arguments);
        // Prints the whole command line, since the cases share this one loop.
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_TRUE(run.err.starts_with("Usage: tavrin-cli")) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace tavrin::testing
