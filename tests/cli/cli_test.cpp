#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Result {
    int status;
    std::string out;
};

// Runs the built tavrin-cli beside this test and keeps its standard output.
Result runCli(const std::string& arguments) {
    const std::string command = std::string(TAVRIN_CLI) + " " + arguments + " 2>/dev/null";
    Result result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.out += buffer;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Cli, AnswersHelpAndVersion) {
    const auto help = runCli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tavrin-cli"), std::string::npos);
    const auto version = runCli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavrin-cli 1.0.0\n");
}

TEST(Cli, MalformedCommandLineGivesUsageAndStatusTwo) {
    EXPECT_EQ(runCli("--frobnicate").status, 2);
    EXPECT_EQ(runCli("").status, 2);
}

} // namespace
