// tavrin-cli killed with SIGKILL at many moments of a large append and of a renaming save:
// every file is the old one or the new one, byte for byte; after the next start the two tables
// and the creature are all old or all new; the temporary files a killed run leaves are removed
// by the next save into that folder, never one a running save still writes.

#include "tests/cli/cli_fixture.h"

#include "model/file_system.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts tavrin-cli with its output thrown away.
pid_t startCli(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> texts = {TAVRIN_CLI};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, TAVRIN_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(started, 0);
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (isTemporaryName(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    return names;
}

// A table of about 8 MiB, so an append takes a while.
std::string largeTable(std::vector<std::string>& texts) {
    TlkBuilder table;
    for (int i = 0; i < 50000; ++i) {
        texts.push_back(std::string(150, static_cast<char>('a' + i % 26)) + std::to_string(i));
        table.text(texts.back());
    }
    return table.bytes();
}

class Kill : public CliTest {
protected:
    Kill() {
        tableBefore = largeTable(texts);
        femaleBefore = tableBefore;
        femaleBefore[20] = 'F'; // a table of its own with the same number of entries
        creatureBefore = creatureFile(sampleCreature());
        file = dir / "imoen.cre";
        female = game / "dialogF.tlk";
        restore();
    }
    // Fresh files, never the data of a second name a killed run left.
    void restore() const {
        for (const auto& [written, bytes] :
             {std::pair{tlk, &tableBefore}, {female, &femaleBefore}, {file, &creatureBefore}}) {
            fs::remove(written);
            writeFile(written, *bytes);
        }
    }
    std::vector<std::string> save() const {
        return {"set", file.string(), "Name=Viconia", "--game", game.string()};
    }
    std::vector<std::string> append() const { return {"tlk", "append", tlk.string(), "Viconia"}; }

    std::vector<std::string> texts;
    std::string tableBefore, femaleBefore, creatureBefore;
    fs::path file, female;
};

TEST_F(Kill, EveryKilledRunLeavesTheOldFileOrTheNewOneAndTheNextSaveClearsUp) {
    struct Command {
        const char* what;
        std::vector<std::string> arguments;
    };
    for (const Command& command : {Command{"append", append()}, Command{"save", save()}}) {
        SCOPED_TRACE(command.what);
        // The files a run that is not killed makes, and how long it takes.
        restore();
        const auto start = Clock::now();
        ASSERT_EQ(waitFor(startCli(command.arguments)), 0);
        const auto duration = Clock::now() - start;
        const std::string tableAfter = readFile(tlk);
        const std::string femaleAfter = readFile(female);
        const std::string creatureAfter = readFile(file);
        const bool saving = command.arguments[0] == "set";
        EXPECT_EQ(tableAfter,
                  tlkWithAppended(texts, saving ? std::vector<std::string>{"Viconia", "Viconia"}
                                                : std::vector<std::string>{"Viconia"}));
        EXPECT_NE(creatureAfter == creatureBefore, saving);

        constexpr int kKills = 40;
        int oldTables = 0, newTables = 0, leftOver = 0;
        for (int i = 0; i < kKills; ++i) {
            restore();
            const pid_t child = startCli(command.arguments);
            // The first kill comes at once, the last few when the run has long ended.
            std::this_thread::sleep_for(i < kKills - 4 ? duration * i / (kKills - 8)
                                                       : duration * 4);
            kill(child, SIGKILL);
            waitFor(child);
            const std::string table = readFile(tlk);
            const std::string creature = readFile(file);
            ASSERT_TRUE(table == tableBefore || table == tableAfter) << "kill " << i;
            ASSERT_TRUE(creature == creatureBefore || creature == creatureAfter) << "kill " << i;
            // The file names the new texts only once they are in the table.
            ASSERT_TRUE(creature == creatureBefore || table == tableAfter) << "kill " << i;
            (table == tableBefore ? oldTables : newTables) += 1;
            const auto left = temporariesIn(game).size() + temporariesIn(dir.path()).size();
            leftOver += left > 0;

            // The next start reads the names: a save killed among its renames is finished or
            // undone, so the three files are all old or all new.
            ASSERT_EQ(waitFor(startCli({"show", file.string(), "--game", game.string()})), 0);
            if (saving) {
                const bool allOld = readFile(tlk) == tableBefore &&
                                    readFile(female) == femaleBefore &&
                                    readFile(file) == creatureBefore;
                const bool allNew = readFile(tlk) == tableAfter &&
                                    readFile(female) == femaleAfter &&
                                    readFile(file) == creatureAfter;
                ASSERT_TRUE(allOld || allNew) << "kill " << i;
            }
            EXPECT_TRUE(temporariesIn(game).empty()) << "kill " << i;

            // The next save into both folders (a rename appends to the table) removes what the
            // killed run left.
            restore();
            ASSERT_EQ(waitFor(startCli(save())), 0);
            EXPECT_TRUE(temporariesIn(game).empty()) << "kill " << i;
            EXPECT_TRUE(temporariesIn(dir.path()).empty()) << "kill " << i;
        }
        std::cout << "[ KILLS    ] " << command.what << ": " << kKills << " kills over "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()
                  << " ms: " << oldTables << " old tables, " << newTables << " new ones, "
                  << leftOver << " left temporary files\n";
        EXPECT_GT(oldTables, 0);
        EXPECT_GT(newTables, 0);
        EXPECT_GT(leftOver, 0);
    }
}

TEST_F(Kill, ASaveNeverRemovesTheTemporaryFileOfARunningOne) {
    restore();
    const pid_t writer = startCli(append());
    // Held still while its temporary file is being written.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (temporariesIn(game).empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(writer, SIGSTOP);
    const auto held = temporariesIn(game);
    ASSERT_EQ(held.size(), 1u);

    // A killed run's leftover beside it goes; the running one's stays.
    const std::string stale = ".tavrin-" + std::to_string(endedProcessId()) + "-killed.tmp";
    writeFile(game / stale, "half");
    ASSERT_EQ(waitFor(startCli({"set", file.string(), "Gold=7", "--output",
                                (game / "copy.cre").string(), "--game", game.string()})),
              0);
    EXPECT_EQ(temporariesIn(game), held);

    kill(writer, SIGCONT);
    EXPECT_EQ(waitFor(writer), 0);
    EXPECT_EQ(readFile(tlk), tlkWithAppended(texts, {"Viconia"}));
    EXPECT_TRUE(temporariesIn(game).empty());
}

// A backup over a backup, killed at many moments: each backed-up file is the old one or the new
// one, each kept file is whole, and the next backup leaves no temporary file anywhere.
class KillBackup : public CliTest {
protected:
    static constexpr int kFiles = 60;

    KillBackup() { fs::create_directory(characters()); }
    fs::path characters() const { return game / "Characters"; }
    fs::path backup() const { return game / "CharactersBACKUP"; }
    static std::string name(int i) {
        return std::string("C").append(std::to_string(i)).append(".chr");
    }
    static std::string oldContent(int i) { return std::string(2000, 'o') + std::to_string(i); }
    static std::string newContent(int i) { return std::string(3000, 'n') + std::to_string(i); }
    void reset() const {
        fs::remove_all(backup());
        fs::create_directory(backup());
        for (int i = 0; i < kFiles; ++i) {
            writeFile(characters() / name(i), newContent(i));
            writeFile(backup() / name(i), oldContent(i));
        }
    }
    std::vector<std::string> arguments() const {
        return {"backup", "--yes", "--game", game.string()};
    }
    std::vector<fs::path> keptFolders() const {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(backup()))
            if (entry.is_directory())
                folders.push_back(entry.path());
        return folders;
    }
    std::size_t temporariesLeft() const {
        std::size_t left = temporariesIn(backup()).size();
        for (const fs::path& folder : keptFolders())
            left += temporariesIn(folder).size();
        return left;
    }
};

TEST_F(KillBackup, EveryKilledBackupLeavesEachFileOldOrNewAndTheNextClearsUp) {
    reset();
    const auto start = Clock::now();
    ASSERT_EQ(waitFor(startCli(arguments())), 0);
    const auto duration = Clock::now() - start;
    for (int i = 0; i < kFiles; ++i)
        ASSERT_EQ(readFile(backup() / name(i)), newContent(i));

    constexpr int kKills = 20;
    constexpr int kMostKills = 100;
    int leftOver = 0, mixed = 0, kills = 0;
    for (int i = 0; i < kMostKills && (i < kKills || !leftOver); ++i, ++kills) {
        const int step = i % kKills;
        reset();
        const pid_t child = startCli(arguments());
        std::this_thread::sleep_for(step < kKills - 3 ? duration * step / (kKills - 5)
                                                      : duration * 3);
        kill(child, SIGKILL);
        waitFor(child);
        int olds = 0, news = 0;
        for (int f = 0; f < kFiles; ++f) {
            const std::string content = readFile(backup() / name(f));
            ASSERT_TRUE(content == oldContent(f) || content == newContent(f))
                << "kill " << i << " " << name(f);
            (content == oldContent(f) ? olds : news) += 1;
        }
        mixed += olds > 0 && news > 0;
        for (const fs::path& folder : keptFolders())
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string kept = entry.path().filename().string();
                if (isTemporaryName(kept))
                    continue;
                const int f = std::stoi(kept.substr(1));
                ASSERT_EQ(readFile(entry.path()), oldContent(f)) << "kill " << i << " " << kept;
            }
        leftOver += temporariesLeft() > 0;

        ASSERT_EQ(waitFor(startCli(arguments())), 0);
        EXPECT_EQ(temporariesLeft(), 0U) << "kill " << i;
    }
    std::cout << "[ KILLS    ] backup: " << kills << " kills over "
              << std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()
              << " ms: " << mixed << " partly done, " << leftOver << " left temporary files\n";
    EXPECT_GT(leftOver, 0);
}

// A first backup (no backup folder yet) of many files, killed at many moments: each backed-up
// file is absent or the new one, and where files can be written without a name, no killed
// backup leaves a temporary file behind, even before the next one.
TEST_F(KillBackup, AKilledFirstBackupLeavesEachFileAbsentOrNewAndNoTemporary) {
    constexpr int kMany = 80;
    const auto probe = realFileSystem().createNameless(game, {});
    const bool nameless = probe.has_value() && realFileSystem().roomForNamelessFiles(64) > 0;
    if (probe)
        (void)realFileSystem().close(*probe);
    const auto fresh = [&] {
        fs::remove_all(backup());
        for (int i = 0; i < kMany; ++i)
            writeFile(characters() / name(i), newContent(i));
    };
    fresh();
    const auto start = Clock::now();
    ASSERT_EQ(waitFor(startCli(arguments())), 0);
    const auto duration = Clock::now() - start;

    constexpr int kKills = 20;
    int partly = 0;
    for (int i = 0; i < kKills; ++i) {
        fresh();
        const pid_t child = startCli(arguments());
        std::this_thread::sleep_for(duration * i / (kKills - 5));
        kill(child, SIGKILL);
        waitFor(child);
        int absent = 0;
        for (int f = 0; f < kMany; ++f) {
            if (!fs::exists(backup() / name(f))) {
                ++absent;
                continue;
            }
            ASSERT_EQ(readFile(backup() / name(f)), newContent(f))
                << "kill " << i << " " << name(f);
        }
        partly += absent > 0 && absent < kMany;
        if (nameless && fs::exists(backup())) {
            EXPECT_EQ(temporariesLeft(), 0U) << "kill " << i;
        }

        ASSERT_EQ(waitFor(startCli(arguments())), 0);
        for (int f = 0; f < kMany; ++f)
            ASSERT_EQ(readFile(backup() / name(f)), newContent(f))
                << "kill " << i << " " << name(f);
        EXPECT_EQ(temporariesLeft(), 0U) << "kill " << i;
    }
    std::cout << "[ KILLS    ] first backup: " << kKills << " kills over "
              << std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()
              << " ms: " << partly << " partly done"
              << (nameless ? ", written without names\n" : ", under temporary names\n");
}

} // namespace
} // namespace tavrin::testing
