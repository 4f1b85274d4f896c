/*
 * Checks how the program picks the folder it reads its data from, the folder it writes preferences
 * to, and the user's configuration folder. The fixture lays out small program trees under one
 * temporary root and uses a second temporary folder as the user's configuration. A bg2items.tv
 * file marks where the data lies, and the choice of a preferences folder is made by really trying
 * to create a file, so some tests inject a failure into that attempt. The last suite changes the
 * process environment, which is put back when its scoped objects end.
 */
#include "app/program_folders.h"
#include "tests/model/builders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::FaultyFileSystem;
using testing::TempDir;
using testing::writeFile;

class ProgramFolders : public ::testing::Test {
protected:
    // Makes the folder with its missing parents, so a test can name a deep path such as
    // usr/share/tavrin in one step.
    fs::path folder(const fs::path& relative) {
        fs::create_directories(root_.path() / relative);
        return root_.path() / relative;
    }
    TempDir root_;
    TempDir config_;
};

TEST_F(ProgramFolders, ABuildTreeKeepsDataAndPreferencesBesideTheProgram) {
    const fs::path bin = folder("build/bin");
    writeFile(bin / "bg2items.tv", "");
    folder("build/share/tavrin"); // an installed copy beside it does not win
    EXPECT_EQ(dataFolderOf(bin), bin);
    EXPECT_EQ(preferencesFolderOf(bin, config_.path()), bin);
    EXPECT_EQ(root_.names(), std::vector<std::string>{"build"});
    EXPECT_EQ(fs::directory_iterator(bin)->path().filename(), "bg2items.tv"); // the probe went
}

TEST_F(ProgramFolders, AnInstalledProgramReadsShareTavrinAndWritesTheUsersFolder) {
    const fs::path bin = folder("usr/bin");
    const fs::path share = folder("usr/share/tavrin");
    writeFile(share / "bg2items.tv", "");
    // Appending an empty path leaves a trailing separator, and the parent of usr/bin/ is usr/bin
    // rather than usr. Both spellings must still lead to usr/share/tavrin.
    for (const fs::path& programFolder : {bin, bin / ""}) {
        SCOPED_TRACE(programFolder.string());
        EXPECT_EQ(dataFolderOf(programFolder), share);
        EXPECT_EQ(preferencesFolderOf(programFolder, config_.path()), config_.path() / "tavrin");
    }
}

TEST_F(ProgramFolders, WithoutDataFilesAnywhereTheProgramFolderIsNamed) {
    // The start-up then reports the missing tables for this folder.
    const fs::path bin = folder("opt/bin");
    EXPECT_EQ(dataFolderOf(bin), bin);
    EXPECT_EQ(preferencesFolderOf(bin, config_.path()), config_.path() / "tavrin");
}

TEST_F(ProgramFolders, AProgramFolderThatCannotBeWrittenSendsThePreferencesAway) {
    // Even root cannot create a file in /proc.
    if (!fs::is_regular_file("/proc/self/status"))
        GTEST_SKIP() << "no /proc";
    EXPECT_EQ(preferencesFolderOf("/proc", config_.path()), config_.path() / "tavrin");
    EXPECT_FALSE(fs::exists("/proc/.quendar.cfg.probe"));
}

TEST_F(ProgramFolders, AProgramFolderRefusingNewFilesSendsThemToAFreshUserFolder) {
    const fs::path bin = folder("build/bin");
    writeFile(bin / "bg2items.tv", "");
    FaultyFileSystem files;
    // Just the first creation fails, so the probe in the user's folder that follows succeeds.
    files.failAt(FaultyFileSystem::Op::Create, 1); // the program folder refuses its probe
    EXPECT_EQ(preferencesFolderOf(bin, config_.path(), files), config_.path() / "tavrin");
    EXPECT_TRUE(fs::is_directory(config_.path() / "tavrin"));
    // The fresh folder is left empty, so the probe file made there was removed again.
    EXPECT_TRUE(fs::is_empty(config_.path() / "tavrin"));
}

TEST_F(ProgramFolders, NoFolderWhenNeitherCanBeWritten) {
    const fs::path bin = folder("build/bin");
    writeFile(bin / "bg2items.tv", "");
    writeFile(root_.path() / "plain", "x"); // a file where the user's folder would be
    FaultyFileSystem files;
    files.failAt(FaultyFileSystem::Op::Create, 1);
    // The path plain is a regular file, so no tavrin folder can be made under it.
    EXPECT_EQ(preferencesFolderOf(bin, root_.path() / "plain", files), std::nullopt);
    // Here opt/bin has no data file, so it is not a candidate, and an empty configuration path
    // leaves nothing to fall back on.
    EXPECT_EQ(preferencesFolderOf(folder("opt/bin"), {}), std::nullopt);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv or unsetenv may invalidate the
        // pointer getenv returned. An unset variable stays nullopt, which differs from one set to
        // empty text.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, so copying is ruled out.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Not owned: the name must outlive the object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

struct ConfigHomeCase {
    // Null means the variable is unset during the case, while empty text means it is set but
    // empty.
    const char* xdgConfigHome;
    const char* expected;
};

class UserConfigHome : public ::testing::TestWithParam<ConfigHomeCase> {};

TEST_P(UserConfigHome, FollowsTheDesktopsRuleForTheConfigurationFolder) {
    const ScopedEnvironment home("HOME", "/home/player");
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", GetParam().xdgConfigHome);
    EXPECT_EQ(userConfigHome(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, UserConfigHome,
                         ::testing::Values(ConfigHomeCase{nullptr, "/home/player/.config"},
                                           ConfigHomeCase{"", "/home/player/.config"},
                                           // A relative folder is not a valid setting.
                                           ConfigHomeCase{"conf", "/home/player/.config"},
                                           ConfigHomeCase{"/srv/conf", "/srv/conf"}));

} // namespace
} // namespace tavrin
