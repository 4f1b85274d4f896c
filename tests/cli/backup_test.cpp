// tavrin-cli backup and restore: the window's commands, their messages printed.

#include "tests/cli/cli_fixture.h"

#include <algorithm>
#include <chrono>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds this fixture anew for each test, so a test starts with two character files and
// no CharactersBACKUP folder. Two tests rely on that: they check that the folder is still absent
// after a command that was turned down.
class BackupCli : public CliTest {
protected:
    BackupCli() {
        fs::create_directory(characters());
        writeFile(characters() / "Kaelis.chr", "good Kaelis");
        writeFile(characters() / "Minsc.chr", "Minsc");
    }
    fs::path characters() const { return game / "Characters"; }
    fs::path backup() const { return game / "CharactersBACKUP"; }
    CliRun run(const std::string& command) const {
        return runCli({command, "--yes", "--game", game.string()});
    }
    // The kept folders of a kind, oldest first.
    std::vector<fs::path> kept(const std::string& kind) const {
        // directory_iterator throws when the backup folder does not exist, so call this after a
        // run that made one. It also lists entries in no set order; the sort by name gives oldest
        // first as long as the text after the kind sorts by time.
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(backup()))
            if (entry.path().filename().string().starts_with(kind))
                folders.push_back(entry.path());
        std::ranges::sort(folders);
        return folders;
    }
};

TEST_F(BackupCli, ABackupAfterABadEditKeepsTheGoodCopyWithItsDate) {
    // Whole seconds: the MinGW library reads a file's time to the second.
    const auto goodTime =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) -
        std::chrono::hours(48);
    // Two days back, so a copy stamped with the time of copying would fail the comparisons with
    // goodTime below.
    fs::last_write_time(characters() / "Kaelis.chr", goodTime);
    const CliRun first = run("backup");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "All character files have been BACKED UP!\n");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(fs::last_write_time(backup() / "Kaelis.chr"), goodTime);

    // Rewriting the file also gives it a new time, so a kept copy dated goodTime must come from
    // the first backup.
    writeFile(characters() / "Kaelis.chr", "bad Kaelis");
    const CliRun second = run("backup");
    EXPECT_EQ(second.status, 0) << second.err;
    const auto previous = kept("previous-");
    // front() on an empty vector is undefined, so a wrong count has to stop the test here.
    ASSERT_EQ(previous.size(), 1U);
    // make_preferred changes a path in place and `previous` is const, so a copy takes the
    // platform's separators for the expected message.
    fs::path shown = previous.front();
    EXPECT_EQ(second.out, "All character files have been BACKED UP!\n"
                          "The files it replaced are kept in " +
                              shown.make_preferred().string() + "\n");
    EXPECT_EQ(readFile(backup() / "Kaelis.chr"), "bad Kaelis");
    EXPECT_EQ(readFile(previous.front() / "Kaelis.chr"), "good Kaelis");
    EXPECT_EQ(fs::last_write_time(previous.front() / "Kaelis.chr"), goodTime);
}

TEST_F(BackupCli, RestoreKeepsWhatItReplacesAndSaysSo) {
    ASSERT_EQ(run("backup").status, 0);
    writeFile(characters() / "Kaelis.chr", "bad Kaelis");
    const CliRun restored = run("restore");
    EXPECT_EQ(restored.status, 0) << restored.err;
    const auto replaced = kept("replaced-");
    ASSERT_EQ(replaced.size(), 1U);
    fs::path shown = replaced.front();
    EXPECT_EQ(restored.out, "All character files have been RESTORED!\n"
                            "The files it replaced are kept in " +
                                shown.make_preferred().string() + "\n");
    EXPECT_EQ(readFile(characters() / "Kaelis.chr"), "good Kaelis");
    EXPECT_EQ(readFile(replaced.front() / "Kaelis.chr"), "bad Kaelis");
}

TEST_F(BackupCli, NothingToRestoreIsAFailure) {
    const CliRun restored = run("restore");
    EXPECT_EQ(restored.status, 1);
    EXPECT_EQ(restored.out, "There is currently nothing to restore!\n");
    // A restore that finds nothing must not leave an empty backup folder behind.
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(BackupCli, AnIncompleteBackupSaysWhatWasNotCopied) {
#ifdef _WIN32
    GTEST_SKIP() << "links";
#else
    // The fixture creates no such target, so the link dangles. The two files of the constructor
    // and this link make the "2 of 3" below.
    fs::create_symlink(dir / "elsewhere", characters() / "Link.chr");
    const CliRun backedUp = run("backup");
    EXPECT_EQ(backedUp.status, 1);
    EXPECT_EQ(backedUp.out, "");
    EXPECT_EQ(backedUp.err, "Not all character files have been BACKED UP.\n"
                            "Files copied: 2 of 3.\n"
                            "First not copied: Link.chr (a symbolic link, which is not followed).\n"
                            "Links and special files skipped: 1.\n");
    EXPECT_EQ(readFile(backup() / "Minsc.chr"), "Minsc");
#endif
}

TEST_F(BackupCli, MalformedCommandLinesAreUsageErrors) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"backup", "extra", "--yes", "--game", game.string()},
             {"restore", "--yes", "--yes", "--game", game.string()},
             {"backup", "--profile", dir.path().string()},
             {"backup", "--output", "x"}}) {
        // This local hides the fixture's run(), which would append its own --yes and --game; the
        // cases need exactly the words they list.
        const CliRun run = runCli(arguments);
        // The second word differs in each case and so names the one that failed; a new case needs
        // at least two words.
        EXPECT_EQ(run.status, 2) << arguments[1];
        EXPECT_TRUE(run.err.starts_with("Usage:")) << run.err;
    }
    EXPECT_FALSE(fs::exists(backup()));
}

} // namespace
} // namespace tavrin::testing
