// tavrin-cli set on Windows: a file the game holds open, a read-only file, and names beyond
// ASCII, each refused or saved with the file system's own rules.
#include "tests/cli/cli_fixture.h"

#include "model/path_text.h"

#include <algorithm>

#include <windows.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

class SetOnWindows : public CliTest {
protected:
    SetOnWindows()
        : original(creatureFile(sampleCreature())),
          folder(dir.path() / pathFromUtf8("Black Isle \xc3\x9c\xd0\x91")),
          file(folder / "imoen.cre") {
        fs::create_directory(folder);
        writeFile(file, original);
    }

    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(utf8Of(entry.path().filename()));
        return names;
    }

    std::string original;
    fs::path folder;
    fs::path file;
};

TEST_F(SetOnWindows, SavesAFileInAFolderNamedBeyondAscii) {
    const auto run = runInGame({"set", utf8Of(file), "Gold=77", "Name=Imoen \xc3\xa9"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Updating DIALOG.TLK\n");
    EXPECT_EQ(numberAt(readFile(file), 0x1C, 4), 77);
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"imoen.cre"});
}

TEST_F(SetOnWindows, AFileHeldOpenOrReadOnlyIsRefusedAndLeftAsItWas) {
    const auto refused = [&](const char* what) {
        const auto run = runInGame({"set", utf8Of(file), "Gold=77"});
        EXPECT_EQ(run.status, 1) << what;
        // The message, then why: the file and the system's reason.
        EXPECT_TRUE(run.err.starts_with("File Save Error...try again.\n" + utf8Of(file) + ": "))
            << what << run.err;
        EXPECT_EQ(readFile(file), original) << what;
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{"imoen.cre"}) << what;
    };
    {
        // As the game holds its files: others may read, nobody may rename or delete.
        HANDLE running = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(running, INVALID_HANDLE_VALUE);
        refused("held open");
        CloseHandle(running);
    }
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    refused("read-only");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(runInGame({"set", utf8Of(file), "Gold=77"}).status, 0);
}

TEST_F(SetOnWindows, ATableHeldOpenStopsARenameAndWritesNothing) {
    const std::string table = tableBytes();
    HANDLE running = CreateFileW(tlk.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    const auto run = runInGame({"set", utf8Of(file), "Name=Minsc"});
    CloseHandle(running);
    EXPECT_EQ(run.status, 1);
    // The table and the file are put in place together, so the held table stops the save.
    EXPECT_TRUE(run.err.starts_with("Updating DIALOG.TLK\nFile Save Error...try again.\n"))
        << run.err;
    EXPECT_EQ(std::ranges::count(run.err, '\n'), 3) << run.err; // and one line of reason
    EXPECT_EQ(tableBytes(), table);
    EXPECT_EQ(readFile(file), original);
}

} // namespace
} // namespace tavrin::testing
