/*
 * Builds temporary homes on disk and checks which game folders the search finds in them, in what
 * order, and with which profile and language. The fixture writes a Steam folder, a second library
 * and a GOG folder; most tests then change something on disk and search again, so their writes
 * must come before the call. Two tests hand the search a StallingFileSystem to see how it behaves
 * at its bound in time. Later ones read a single folder directly, and the last follow an install,
 * or a classic game folder, to the files a game uses.
 */
#include "model/ee_install.h"
#include "model/game_discovery.h"
#include "model/game_files.h"
#include "tests/model/builders.h"
#include "tests/model/stalling_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::StallingFileSystem;
using testing::TempDir;
using testing::TlkBuilder;
using testing::writeFile;

constexpr std::string_view kBg2 = "Baldur's Gate II - Enhanced Edition";
constexpr std::string_view kBg1 = "Baldur's Gate - Enhanced Edition";

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Keeps the order of the search, so comparing the result checks both which installs were found and
// their sequence.
std::vector<fs::path> foldersOf(const std::vector<EeInstall>& installs) {
    std::vector<fs::path> folders;
    for (const EeInstall& install : installs)
        folders.push_back(install.folder);
    return folders;
}

// Whether the search's own thread ends within the time given.
bool endsWithin(const FoundGames& found, milliseconds time) {
    // The steady clock does not jump when the system time is set, so the limit holds.
    const Clock::time_point until = Clock::now() + time;
    while (!found.search.expired() && Clock::now() < until)
        std::this_thread::sleep_for(milliseconds(5));
    // Asked once more after the loop, so a search that ended during the last sleep still counts as
    // ended.
    return found.search.expired();
}

std::string engineLua(std::string_view name) {
    // The assignment stands between a Lua comment and another setting, so a reader has to pick it
    // out of other text.
    return "-- written by the installer\nengine_name = \"" + std::string(name) +
           "\"\nengine_mode = 1\n";
}

// An install: chitin.key, engine.lua and the given files (relative path -> content).
void makeInstall(const fs::path& folder, std::string_view engineName,
                 const std::vector<std::pair<std::string, std::string>>& files = {}) {
    // Creates missing parents and accepts a folder that exists already.
    fs::create_directories(folder);
    writeFile(folder / "chitin.key", "KEY V1  ");
    writeFile(folder / "engine.lua", engineLua(engineName));
    for (const auto& [name, content] : files) {
        // A name may hold folders of its own, such as lang/de_DE/dialog.tlk, and these must exist
        // before the file is written.
        fs::create_directories((folder / name).parent_path());
        writeFile(folder / name, content);
    }
}

// A temporary home: a Steam folder whose libraryfolders.vdf lists itself and a second library,
// a GOG folder, and the profile of the second Baldur's Gate.
class EeInstalls : public ::testing::Test {
protected:
    EeInstalls() {
        // Null stands for an unset XDG_DATA_HOME, so the data folder is home/.local/share whatever
        // the environment of the test run says.
        user = userFoldersOf(home.string().c_str(), nullptr);
        fs::create_directories(steam / "steamapps");
        // The Steam folder is library 0 and the other one library 1. The tests rely on this order:
        // bg1 lies in the first and is expected before bg2.
        writeFile(steam / "steamapps/libraryfolders.vdf",
                  "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string() +
                      "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.string() +
                      "\"\n\t}\n}\n");
        fs::create_directories(home / ".steam");
        // The same Steam folder can now be reached by two paths, so a search that did not
        // recognise it would list its games twice.
        fs::create_directory_symlink(steam, home / ".steam/steam");
        // The first game, names in upper case as some copies have them.
        fs::create_directories(bg1);
        writeFile(bg1 / "CHITIN.KEY", "KEY V1  ");
        writeFile(bg1 / "Engine.lua", engineLua(kBg1));
        // A folder without chitin.key and engine.lua, which must not be counted as an install.
        fs::create_directories(steam / "steamapps/common/Some Other Game");
        // Only the German folder has a dialogF.tlk, so switching to English must lose it.
        // BOTHS.bmp is in the profile as well, in lower case, while ONLYS.BMP is in override
        // alone; the portrait lookups depend on both.
        makeInstall(bg2, kBg2,
                    {{"lang/de_DE/dialog.tlk", TlkBuilder().text("Jaheira").bytes()},
                     {"lang/de_DE/dialogF.tlk", TlkBuilder().text("Jaheira").bytes()},
                     {"lang/en_US/dialog.tlk", TlkBuilder().text("Jaheira").bytes()},
                     {"portraits/BOTHS.bmp", "install"},
                     {"override/ONLYS.BMP", "override"}});
        // Here the game lies one level down, in "game", with the start script beside it.
        makeInstall(gog / "game", kBg2);
        writeFile(gog / "start.sh", "#!/bin/sh\n");
        // Only the second game gets a profile folder. The first has none, which is how the default
        // language comes to be tested.
        fs::create_directories(profile / "characters");
        fs::create_directories(profile / "portraits");
        writeFile(profile / "portraits/boths.bmp", "profile");
        // The language is the second setting, after an unrelated one. It is de_DE because the
        // default is en_US: a file that was not read would show.
        writeFile(profile / "baldur.lua",
                  "SetPrivateProfileString('Program Options','Volume Music','40')\n"
                  "SetPrivateProfileString('Language','Text','de_DE')\n");
    }

    // Members are initialised in the order of declaration and each path below is built from
    // earlier ones, so dir must stay first and home before steam, gog and profile.
    TempDir dir;
    fs::path home = dir / "home";
    UserFolders user;
    fs::path steam = home / ".local/share/Steam";
    fs::path library = dir / "games/SteamLibrary";
    fs::path bg1 = steam / "steamapps/common/Baldur's Gate Enhanced Edition";
    fs::path bg2 = library / "steamapps/common/Baldur's Gate II Enhanced Edition";
    fs::path gog = home / "GOG Games/Baldur's Gate 2 Enhanced Edition";
    fs::path profile = home / ".local/share" / kBg2;
};

TEST(UserFolders, TheDataFolderIsXdgDataHomeWhenItIsAbsolute) {
    // The second argument is the value of XDG_DATA_HOME. A relative or empty one counts as unset
    // and the folder below home is used.
    EXPECT_EQ(userFoldersOf("/home/me", nullptr).dataHome, fs::path("/home/me/.local/share"));
    EXPECT_EQ(userFoldersOf("/home/me", "/data").dataHome, fs::path("/data"));
    EXPECT_EQ(userFoldersOf("/home/me", "relative").dataHome, fs::path("/home/me/.local/share"));
    EXPECT_EQ(userFoldersOf("/home/me", "").dataHome, fs::path("/home/me/.local/share"));
    // Without a home nothing relative to the working folder is searched.
    EXPECT_EQ(userFoldersOf(nullptr, nullptr).home, fs::path());
    // A relative home is no better than none: no data folder is derived from it.
    EXPECT_EQ(userFoldersOf("relative", nullptr).dataHome, fs::path());
    // An absolute data folder stands on its own, even without a home.
    EXPECT_EQ(userFoldersOf(nullptr, "/data").dataHome, fs::path("/data"));
    EXPECT_TRUE(steamFolders(userFoldersOf(nullptr, nullptr)).empty());
    EXPECT_TRUE(findEeInstalls(userFoldersOf(nullptr, nullptr)).empty());
}

TEST_F(EeInstalls, FindsEveryInstallOfEverySteamLibraryAndOfGogOnce) {
    const auto installs = findEeInstalls(user);
    // Stops the test on a wrong count, since the lines below index the vector.
    ASSERT_EQ(installs.size(), 3u);
    EXPECT_EQ(installs[0].folder, bg1);
    EXPECT_EQ(installs[0].engineName, kBg1);
    // This profile folder does not exist on disk. Its path is still given, from the engine name,
    // and the language falls back to en_US.
    EXPECT_EQ(installs[0].profile, home / ".local/share" / kBg1);
    EXPECT_EQ(installs[0].language, "en_US");
    EXPECT_EQ(installs[1].folder, bg2);
    EXPECT_EQ(installs[1].engineName, kBg2);
    EXPECT_EQ(installs[1].profile, profile);
    EXPECT_EQ(installs[1].language, "de_DE");
    EXPECT_EQ(installs[2].folder, gog / "game");
    // The GOG copy has the same engine name as bg2, so both share one profile and therefore one
    // language.
    EXPECT_EQ(installs[2].profile, profile);
    EXPECT_EQ(installs[2].language, "de_DE");
}

// A library listed first that no longer exists, whose path normalises to the real one's,
// does not hide it: libraries are told apart by their real folders.
TEST_F(EeInstalls, ALibraryThatNoLongerExistsHidesNoRealOne) {
    const fs::path gone = dir / "games/gone/../SteamLibrary";
    // The folder has to be absent: if it existed, ".." would lead from it to the real library and
    // the path would be valid.
    fs::remove_all(dir / "games/gone");
    writeFile(steam / "steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + gone.string() +
                  "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.string() + "\"\n\t}\n}\n");
    const auto installs = findEeInstalls(user);
    // The rewritten list no longer names the Steam folder itself, yet the count stays at three, so
    // its own game is still found.
    ASSERT_EQ(installs.size(), 3u);
    EXPECT_EQ(installs[1].folder, bg2);
}

TEST_F(EeInstalls, ASearchBoundInTimeFindsTheSameInstallsInTheSameOrder) {
    const FoundGames found =
        findEeInstallsWithin(user, kGameDiscoveryBound, sharedRealFileSystem());
    EXPECT_TRUE(found.complete);
    EXPECT_EQ(foldersOf(found.installs), (std::vector<fs::path>{bg1, bg2, gog / "game"}));
    // The unbounded search serves as the reference, besides the literal list above.
    EXPECT_EQ(foldersOf(found.installs), foldersOf(findEeInstalls(user)));
    EXPECT_EQ(found.installs[1].language, "de_DE");
    // The thread may still be finishing when the result is handed over, so it gets up to two
    // seconds.
    EXPECT_TRUE(endsWithin(found, milliseconds(2000)));
}

// A library on a mount that no longer answers: what was found before it is given at the
// bound; the search's thread, held by the library, ends once the library answers.
TEST_F(EeInstalls, ALibraryThatNeverAnswersGivesTheInstallsFoundBeforeIt) {
    // Shared ownership, because the search's thread can outlive the call and still use the file
    // system after the result has been returned.
    auto files = std::make_shared<StallingFileSystem>();
    // Holds the second library. The first game is found before it, while bg2 and the GOG game are
    // not reached.
    files->hold(library);
    const Clock::time_point start = Clock::now();
    const FoundGames found = findEeInstallsWithin(user, milliseconds(300), files);
    const auto waited = Clock::now() - start;
    EXPECT_FALSE(found.complete);
    EXPECT_EQ(foldersOf(found.installs), std::vector<fs::path>{bg1});
    // An incomplete search has to use its whole bound. The upper limit is ten times that, to leave
    // room for a busy machine.
    EXPECT_GE(waited, milliseconds(300));
    EXPECT_LT(waited, milliseconds(3000));
    // Shows that a call was really held, so the missing installs are due to the library and not to
    // a slow run.
    EXPECT_GT(files->heldCalls(), 0);
    EXPECT_FALSE(found.search.expired());
    // Must follow the check that the thread is still alive and precede the wait for its end, as
    // the held call keeps the thread from finishing.
    files->release();
    EXPECT_TRUE(endsWithin(found, milliseconds(5000)));
}

// A huge library on a slow disk: the search stops by itself at the bound.
TEST_F(EeInstalls, AHugeSlowLibraryStopsTheSearchAtTheBound) {
    // The names run from A10000 to A11499 and sort before "Baldur's Gate II Enhanced Edition".
    for (int i = 0; i < 1500; ++i)
        fs::create_directory(library / "steamapps/common" /
                             std::string("A").append(std::to_string(10000 + i)));
    auto files = std::make_shared<StallingFileSystem>();
    // At one delayed call for each of the 1500 folders this already takes 4.5 seconds, three times
    // the bound of 1.5.
    files->delayEachCall(milliseconds(3));
    const Clock::time_point start = Clock::now();
    const FoundGames found = findEeInstallsWithin(user, milliseconds(1500), files);
    EXPECT_LT(Clock::now() - start, milliseconds(5000));
    EXPECT_FALSE(found.complete);
    EXPECT_EQ(foldersOf(found.installs), std::vector<fs::path>{bg1});
    // Nothing is released here: calls are slow but do return, so the thread has to notice the
    // bound and end by itself.
    EXPECT_TRUE(endsWithin(found, milliseconds(2000)));
    EXPECT_EQ(files->heldCalls(), 0);
}

TEST_F(EeInstalls, TheProfileFollowsXdgDataHome) {
    const fs::path data = dir / "xdg";
    fs::create_directories(data / kBg2);
    // fr_FR differs from both the default and the de_DE of the profile under home, so the value
    // can have come from this file alone.
    writeFile(data / kBg2 / "baldur.lua", "SetPrivateProfileString('Language','Text','fr_FR')");
    const auto installs = findEeInstalls(userFoldersOf(home.string().c_str(), data.c_str()));
    // Steam has not moved with the data folder, and its games are still found.
    ASSERT_EQ(installs.size(), 3u);
    EXPECT_EQ(installs[1].profile, data / kBg2);
    EXPECT_EQ(installs[1].language, "fr_FR");
}

TEST_F(EeInstalls, FlatpaksSteamGivesItsGamesTheSandboxProfile) {
    const fs::path app = home / ".var/app/com.valvesoftware.Steam";
    // The game's folder has no hyphen in its name while the profile has one: the profile is named
    // after engine_name and not after the folder.
    const fs::path iwd = app / ".local/share/Steam/steamapps/common/Icewind Dale Enhanced Edition";
    makeInstall(iwd, "Icewind Dale - Enhanced Edition");
    fs::create_directories(app / "data/Icewind Dale - Enhanced Edition");
    const auto installs = findEeInstalls(user);
    ASSERT_EQ(installs.size(), 4u);
    EXPECT_EQ(installs[2].folder, iwd);
    // Flatpak gives an app its own XDG_DATA_HOME, the "data" folder under .var/app, so the game's
    // files are there and not in the user's data folder.
    EXPECT_EQ(installs[2].profile, app / "data/Icewind Dale - Enhanced Edition");
}

TEST_F(EeInstalls, HostileSettingsFilesAreNotReadAndDoNotHang) {
    const fs::path common = steam / "steamapps/common";
    // engine.lua a pipe: no install.
    fs::create_directories(common / "Pipe");
    writeFile(common / "Pipe/chitin.key", "");
    // Nobody writes to this pipe, so opening it for reading in the usual way would block and the
    // test would hang.
    ASSERT_EQ(mkfifo((common / "Pipe/engine.lua").c_str(), 0600), 0);
    // engine.lua too large to be a settings file, and one that leads out of the data folder.
    makeInstall(common / "Huge", kBg2);
    // Begins with a valid engine name followed by 2 MiB of spaces, so the size alone rules it out.
    writeFile(common / "Huge/engine.lua", engineLua("Huge") + std::string(2 << 20, ' '));
    makeInstall(common / "Escape", "../../escape");
    // baldur.lua a pipe: the language is the default one.
    fs::remove(profile / "baldur.lua");
    // mkfifo fails on a path that exists, hence the removal before it.
    ASSERT_EQ(mkfifo((profile / "baldur.lua").c_str(), 0600), 0);
    const auto installs = findEeInstalls(user);
    // Still the fixture's three: none of Pipe, Huge and Escape was taken for an install.
    ASSERT_EQ(installs.size(), 3u);
    EXPECT_EQ(installs[1].language, "en_US");
    EXPECT_FALSE(readEeInstall(common / "Huge", {user.dataHome}));
}

TEST_F(EeInstalls, APickedFolderIsTheInstallOrHoldsItAsGogDoes) {
    // The picked folder has no chitin.key of its own; the install is found in "game" below it.
    const auto picked = readPickedEeInstall(gog, user);
    ASSERT_TRUE(picked) << picked.error();
    EXPECT_EQ(picked->folder, gog / "game");
    EXPECT_EQ(picked->language, "de_DE");
    const auto direct = readPickedEeInstall(bg2, user);
    ASSERT_TRUE(direct) << direct.error();
    EXPECT_EQ(direct->folder, bg2);
    // Picked under another name (Steam's link), it is the install the search found.
    const fs::path linked = home / ".steam/steam/steamapps/common" / bg1.filename();
    // The path goes through the link and then up and down again, so it is spelled differently from
    // bg1 but ends at the same folder.
    const auto throughLink = readPickedEeInstall(linked / ".." / bg1.filename(), user);
    ASSERT_TRUE(throughLink) << throughLink.error();
    // The folder keeps the spelling that was picked. To tell whether two installs are the same,
    // compare realFolder.
    EXPECT_NE(throughLink->folder, bg1);
    EXPECT_EQ(throughLink->realFolder, fs::canonical(bg1));
    EXPECT_EQ(throughLink->realFolder, findEeInstalls(user)[0].realFolder);
    const auto none = readPickedEeInstall(home, user);
    ASSERT_FALSE(none);
    // The message names the folder that was picked.
    EXPECT_EQ(none.error(),
              home.string() + " holds no chitin.key and engine.lua of an Enhanced Edition game.");
}

TEST_F(EeInstalls, AGivenProfileFolderIsTakenAsItIs) {
    const fs::path own = dir / "own profile";
    fs::create_directories(own);
    writeFile(own / "Baldur.lua", "SetPrivateProfileString('Language','Text','en_US')");
    // The own folder is used directly, without the engine name appended. It says en_US where the
    // usual profile says de_DE, which shows which one was read; its Baldur.lua is found despite
    // the capital letter.
    const auto install = readEeInstall(bg2, {user.dataHome}, own);
    ASSERT_TRUE(install);
    EXPECT_EQ(install->profile, own);
    EXPECT_EQ(install->language, "en_US");
    // Without an engine name only a given profile says where the files are.
    writeFile(bg2 / "engine.lua", "engine_mode = 1\n");
    const auto nameless = readEeInstall(bg2, {user.dataHome});
    ASSERT_FALSE(nameless);
    EXPECT_EQ(nameless.error(), "engine.lua of " + bg2.string() +
                                    " names no engine_name that could be the profile folder's "
                                    "name.");
    // The same folder is accepted again once a profile is given, as the name is needed for nothing
    // else here.
    EXPECT_TRUE(readEeInstall(bg2, {user.dataHome}, own));
}

TEST_F(EeInstalls, TheGameFilesAreInTheProfileAndTheLanguageFolder) {
    const auto install = readEeInstall(bg2, {user.dataHome});
    ASSERT_TRUE(install);
    const GameFiles files = eeGameFiles(*install);
    EXPECT_EQ(files.characters, profile / "characters");
    // The order is the order of precedence: the profile, then the install's portraits, then
    // override.
    const std::vector<fs::path> portraits = {profile / "portraits", bg2 / "portraits",
                                             bg2 / "override"};
    // Both kinds of file share one list, unlike in a classic game.
    EXPECT_EQ(files.portraitFolders(FileKind::Character), portraits);
    EXPECT_EQ(files.portraitFolders(FileKind::Creature), portraits);
    EXPECT_EQ(files.dialogTlk, bg2 / "lang/de_DE/dialog.tlk");
    EXPECT_EQ(files.dialogFTlk, bg2 / "lang/de_DE/dialogF.tlk");
    EXPECT_EQ(files.encoding, TextEncoding::Utf8);
    // The profile's portrait comes before the install's; names in any case.
    EXPECT_EQ(findPortrait(portraits, "BOTHS.bmp"), profile / "portraits/boths.bmp");
    EXPECT_EQ(findPortrait(portraits, "onlys.bmp"), bg2 / "override/ONLYS.BMP");
    EXPECT_EQ(findPortrait(portraits, "NONES.bmp"), std::nullopt);

    // Changing the language of a copy is enough to get the other folder's files; the install need
    // not be read again.
    EeInstall english = *install;
    english.language = "en_US";
    const GameFiles englishFiles = eeGameFiles(english);
    EXPECT_EQ(englishFiles.dialogTlk, bg2 / "lang/en_US/dialog.tlk");
    // A missing dialogF.tlk gives no path at all, rather than one to a file that does not exist.
    EXPECT_EQ(englishFiles.dialogFTlk, std::nullopt);
}

TEST(ClassicGameFiles, AreInTheGameFolderInAnyCase) {
    TempDir dir;
    for (const char* folder : {"CHARACTERS", "portraits", "Override"})
        fs::create_directory(dir / folder);
    writeFile(dir / "DIALOG.TLK", TlkBuilder().bytes());
    GameFiles files = classicGameFiles(dir.path());
    EXPECT_EQ(files.characters, dir / "CHARACTERS");
    // Characters take their portraits from the portraits folder and creatures from Override, each
    // from that one folder.
    EXPECT_EQ(files.portraitFolders(FileKind::Character), std::vector<fs::path>{dir / "portraits"});
    EXPECT_EQ(files.portraitFolders(FileKind::Creature), std::vector<fs::path>{dir / "Override"});
    EXPECT_EQ(files.dialogTlk, dir / "DIALOG.TLK");
    EXPECT_EQ(files.dialogFTlk, std::nullopt);
    EXPECT_EQ(files.encoding, TextEncoding::Windows1252);
    // Written after the first look, which found none; the second call examines the folder anew.
    writeFile(dir / "DIALOGF.TLK", TlkBuilder().bytes());
    EXPECT_EQ(classicGameFiles(dir.path()).dialogFTlk, dir / "DIALOGF.TLK");
}

} // namespace
} // namespace tavrin
