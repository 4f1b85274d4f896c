#include "platform/qt_platform.h"

#include "tests/model/builders.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Waits for a started program to leave its mark.
bool appears(const fs::path& file) {
    QDeadlineTimer deadline(10000);
    while (!fs::exists(file) && !deadline.hasExpired())
        QThread::msleep(20);
    QThread::msleep(50); // the mark is written whole
    return fs::exists(file);
}

void writeScript(const fs::path& file, const std::string& body) {
    writeFile(file, "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all);
}

class StartProgramTest : public ::testing::TestWithParam<const char*> {
protected:
    fs::path mark() const { return folder_ / "mark"; }
    bool injected() const {
        return fs::exists(folder_ / "injected") || fs::exists(fs::current_path() / "injected");
    }

    TempDir folder_;
    QtPlatform platform_;
};

// A name that a shell would read as quotes, a second command or a substitution starts the one
// program it names, in the working folder it is given.
TEST_P(StartProgramTest, HostileNameStartsExactlyThatProgram) {
    const fs::path program = folder_ / GetParam();
    writeScript(program, "pwd > '" + mark().string() + "'");
    fs::create_directory(folder_ / "work");
    ASSERT_TRUE(platform_.startProgram(program, folder_ / "work"));
    ASSERT_TRUE(appears(mark()));
    EXPECT_EQ(readFile(mark()), (folder_ / "work").string() + "\n");
    EXPECT_FALSE(injected());
}

// The same names with no file behind them start nothing at all.
TEST_P(StartProgramTest, HostileNameOfNoFileStartsNothing) {
    EXPECT_FALSE(platform_.startProgram(folder_ / GetParam(), folder_.path()));
    QThread::msleep(200);
    EXPECT_FALSE(injected());
}

INSTANTIATE_TEST_SUITE_P(Names, StartProgramTest,
                         ::testing::Values("with space", "it's \"quoted\"", "a;touch injected",
                                           "$(touch injected)", "`touch injected`",
                                           "x & touch injected"));

TEST(StartProgram, EmptyPathFolderAndPlainFileAreNoPrograms) {
    TempDir folder;
    writeFile(folder / "notes.txt", "text");
    fs::permissions(folder / "notes.txt", fs::perms::owner_read | fs::perms::owner_write);
    QtPlatform platform;
    EXPECT_FALSE(platform.startProgram({}, folder.path()));
    EXPECT_FALSE(platform.startProgram(folder.path(), folder.path()));
    EXPECT_FALSE(platform.startProgram(folder / "notes.txt", folder.path()));
}

// A Windows program, named in any case, is handed to Wine as its one argument, with the
// prefix the game was found in.
TEST(StartProgram, WindowsProgramRunsThroughWineWithTheGamePrefix) {
    TempDir folder;
    const fs::path mark = folder / "mark";
    writeScript(folder / "wine",
                "printf '%s|%s|%s' \"$WINEPREFIX\" \"$#\" \"$1\" > '" + mark.string() + "'");
    const fs::path program = folder / "My Game; $(touch injected).EXE";
    writeFile(program, "MZ");
    qputenv("WINEPREFIX", QByteArray::fromStdString((folder / "prefix").string()));
    QtPlatform platform;
    platform.setWine(QString::fromStdString((folder / "wine").string()));
    const bool started = platform.startProgram(program, folder.path());
    qunsetenv("WINEPREFIX");
    ASSERT_TRUE(started);
    ASSERT_TRUE(appears(mark));
    EXPECT_EQ(readFile(mark), (folder / "prefix").string() + "|1|" + program.string());
    EXPECT_FALSE(fs::exists(folder / "injected"));
}

} // namespace
} // namespace tavrin::testing
