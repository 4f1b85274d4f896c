// The Windows file layer on a Windows file system: names beyond ASCII, files held open by
// another program, read-only files.
#include "model/dialog_tlk.h"
#include "model/file_system.h"
#include "model/path_text.h"
#include "tests/model/builders.h"

#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// A folder and a file named with spaces and letters beyond ASCII and beyond Windows-1252.
class WindowsFiles : public ::testing::Test {
protected:
    WindowsFiles()
        : folder(dir.path() /
                 pathFromUtf8("Spiele \xc3\x9c"
                              "ber") /
                 pathFromUtf8("\xd0\x91\xd0\xb0\xd0\xbb\xd0\xb4\xd1\x83\xd1\x80 II")),
          target(folder / pathFromUtf8("\xc3\x8f"
                                       "moen \xe2\x80\x94 copy.cre")) {
        fs::create_directories(folder);
        writeFile(target, "old content");
    }

    // Puts "new content" in the target's place.
    FileResult<void> replace() {
        auto out = SafeReplacement::begin(realFileSystem(), target);
        if (!out)
            return std::unexpected(out.error());
        if (auto written = out->write(std::string_view("new content")); !written)
            return written;
        return out->commit();
    }

    std::vector<fs::path> namesInFolder() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }

    TempDir dir;
    fs::path folder;
    fs::path target;
};

// The target open in another program, as the game holds its files: others may read, nobody may
// delete or rename it.
class HeldOpen {
public:
    explicit HeldOpen(const fs::path& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { CloseHandle(handle_); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

TEST_F(WindowsFiles, ReplacesAFileNamedBeyondAsciiInOneStep) {
    ASSERT_TRUE(replace());
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_EQ(namesInFolder(), std::vector<fs::path>{target.filename()});
    const auto read = readWholeFile(realFileSystem(), target);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "new content");
}

TEST_F(WindowsFiles, AFileHeldOpenByAnotherProgramFailsClearlyAndStaysAsItWas) {
    const HeldOpen game(target);
    ASSERT_TRUE(game.isOpen());
    const auto replaced = replace();
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error(), std::error_code(ERROR_SHARING_VIOLATION, std::system_category()));
    EXPECT_EQ(readFile(target), "old content");
    EXPECT_EQ(namesInFolder(), std::vector<fs::path>{target.filename()});
}

TEST_F(WindowsFiles, AReadOnlyFileIsRefusedAndStaysAsItWas) {
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto replaced = replace();
    ASSERT_FALSE(replaced);
    // Refused before anything is written, with a reason that names it read-only.
    EXPECT_EQ(replaced.error(), readOnlyError());
    EXPECT_EQ(readFile(target), "old content");
    EXPECT_EQ(namesInFolder(), std::vector<fs::path>{target.filename()});
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFiles, ACopySavedFromAReadOnlyFileCanBeSavedAgain) {
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    const fs::path copy = folder / "copy.cre";
    for (const std::string_view content : {"first", "second"}) {
        auto out = SafeReplacement::begin(realFileSystem(), copy, target);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->write(content));
        ASSERT_TRUE(out->commit()) << content;
        EXPECT_EQ(readFile(copy), content);
    }
    EXPECT_EQ(readFile(target), "old content");
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFiles, TheReplacementKeepsTheFilesAttributes) {
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(replace());
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(WindowsFiles, AppendsToADialogTableHeldOpenOnlyWhenTheGameLetsGo) {
    const fs::path tlk = folder / "Dialog.tlk";
    const std::string before = TlkBuilder().text("Imoen").bytes();
    writeFile(tlk, before);
    const std::vector<std::string> texts = {"Jaheira"};
    {
        const HeldOpen game(tlk);
        EXPECT_FALSE(appendTexts(tlk, texts));
        EXPECT_EQ(readFile(tlk), before);
        EXPECT_EQ(namesInFolder(), (std::vector<fs::path>{"Dialog.tlk", target.filename()}));
    }
    const auto appended = appendTexts(tlk, texts);
    EXPECT_TRUE(appended) << appended.error().boxText();
    EXPECT_EQ(readFile(tlk), tlkWithAppended({"Imoen"}, {"Jaheira"}));
}

TEST_F(WindowsFiles, OnlyARegularFileIsRead) {
    const auto folderRead = realFileSystem().openRead(folder);
    ASSERT_FALSE(folderRead);
    EXPECT_EQ(folderRead.error(), notRegularFileError());
    EXPECT_FALSE(realFileSystem().openRead("NUL"));
}

TEST_F(WindowsFiles, AFileNamedLikeTheTargetPlusTmpIsLeftAlone) {
    const fs::path own = fs::path(target) += ".tmp";
    writeFile(own, "the player's own file, held by someone");
    {
        const HeldOpen other(own);
        ASSERT_TRUE(replace());
    }
    EXPECT_EQ(readFile(own), "the player's own file, held by someone");
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_EQ(namesInFolder(), (std::vector<fs::path>{target.filename(), own.filename()}));
}

} // namespace
} // namespace tavrin::testing
