/*
 * Checks how the game's folder is found through the system.reg of a Wine prefix, and how that
 * registry text is read. The fixture builds a prefix with drive links and a game folder; a test
 * writes a registry into it, looks the path up and compares the folder, the message and, in
 * places, the exit flag. The WineRegistry and RegistryStream tests go one level lower and call the
 * key search directly, on a text in memory and on a large file read in blocks.
 */
#include "platform/game_directory.h"
#include "platform/wine_registry.h"

#include "tests/model/builders.h"

#include <array>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// These lines stand before the first key, so the reader has to pass over text that belongs to no
// key.
constexpr const char* kRegistryHead = "WINE REGISTRY Version 2\n"
                                      ";; All keys relative to \\\\Machine\n\n"
                                      "#arch=win64\n\n";

// The registry text of one App Paths key holding the given value lines.
std::string appPathsKey(const std::string& keyName, const std::string& values) {
    // The key name must come with its backslashes already doubled, as the file stores them. The
    // number after the bracket and the #time line are not values and must not be taken for any.
    // The closing line break is added here, so the last value line may come without one.
    return "[" + keyName + "] 1703203200\n#time=1da3456789abcde\n" + values + "\n";
}

// Four backslashes in the source are two in the text, which is how the registry file writes a
// single one.
const std::string kKey =
    "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\BG2Main.exe";
// On a 64-bit prefix the keys written by 32-bit programs lie under Wow6432Node.
const std::string kWowKey =
    "Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\BG2Main.exe";
// The text ends in two backslashes and a quote: an escaped backslash, then the end of the value.
// Taking the last backslash and the quote together as an escaped quote would run past the end.
const std::string kGameValue = "\"Path\"=\"C:\\\\Program Files\\\\Black Isle\\\\BGII - SoA\\\\\"\n";

// A Wine prefix as winecfg leaves it: c: links to drive_c, d: to a folder outside the prefix.
class GameDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected paths are built from this root, so links in the temporary folder's own path
        // are resolved first; otherwise a lookup that resolves links could give the same folder
        // under another name.
        root = fs::canonical(dir.path());
        prefix = root / "prefix";
        home = root / "home";
        fs::create_directories(prefix / "dosdevices");
        fs::create_directories(home);
        game = prefix / "drive_c" / "Program Files" / "Black Isle" / "BGII - SoA";
        fs::create_directories(game / "characters");
        testing::writeFile(game / "dialog.tlk", "TLK V1  ");
        // The link is relative to dosdevices, so it still leads to drive_c after a test has
        // renamed the whole prefix.
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
        fs::create_directories(root / "disk" / "Games" / "BG2");
        fs::create_directory_symlink(root / "disk", prefix / "dosdevices" / "d:");
    }
    void writeRegistry(const std::string& keys) {
        testing::writeFile(prefix / "system.reg", kRegistryHead + keys);
    }
    // Hands both folders over directly, so these tests do not depend on WINEPREFIX or HOME.
    GamePathLookup lookUp() { return GetGamePath(prefix, home); }

    testing::TempDir dir;
    fs::path root, prefix, home, game;
};

TEST_F(GameDirectory, TakesThePathOfTheAppPathsKeyAsANativeFolder) {
    // An unrelated key comes first, and the right key has a default value that names a program
    // file; neither may be taken for "Path".
    writeRegistry(appPathsKey("Software\\\\Classes\\\\.cre", "@=\"elsewhere\"") +
                  appPathsKey(kKey, "@=\"C:\\\\Program Files\\\\BGMain2.exe\"\n" + kGameValue));
    const auto lookup = lookUp();
    // Joining with an empty name gives the path a trailing separator. Path comparison counts it,
    // so a result without the separator would not be equal.
    EXPECT_EQ(lookup.GameDirectory, game / "");
    EXPECT_EQ(lookup.message, std::nullopt);
    EXPECT_FALSE(lookup.mustExit);
    // Joined, never spliced: the game's files are reached from it.
    EXPECT_TRUE(fs::exists(lookup.GameDirectory / "dialog.tlk"));
}

TEST_F(GameDirectory, FindsTheKeyOfA32BitInstallerUnderWow6432Node) {
    // Only the Wow6432Node key is written, so the lookup has to go on after missing the plain one.
    writeRegistry(appPathsKey(kWowKey, kGameValue));
    const auto lookup = lookUp();
    EXPECT_EQ(lookup.GameDirectory, game / "");
    EXPECT_EQ(lookup.message, std::nullopt);
}

TEST_F(GameDirectory, ComparesKeyAndValueNamesWithoutRegardToCase) {
    writeRegistry(appPathsKey(
        "SOFTWARE\\\\microsoft\\\\Windows\\\\currentversion\\\\APP PATHS\\\\bg2main.EXE",
        "\"PATH\"=\"C:\\\\Program Files\\\\Black Isle\\\\BGII - SoA\\\\\""));
    EXPECT_EQ(lookUp().GameDirectory, game / "");
}

TEST_F(GameDirectory, MapsTheWindowsPathThroughTheDriveLinks) {
    struct Case {
        // Everything after the equals sign, with its quotes and, in one case, the str(2): mark of
        // an expandable string.
        const char* value; // as system.reg holds it
        fs::path found;
    };
    // Paths compare with regard to case, so "bgii - soa" has to come back spelled as the folder on
    // disk, "BGII - SoA". The d: cases expect the folder the link points to, not a path through
    // dosdevices.
    const Case cases[] = {
        // Folders named without regard to case, the trailing backslash missing.
        {"\"c:\\\\program files\\\\BLACK ISLE\\\\bgii - soa\"", game / ""},
        {"str(2):\"C:\\\\Program Files\\\\Black Isle\\\\BGII - SoA\\\\\"", game / ""},
        {"\"C:/Program Files/Black Isle/BGII - SoA/\"", game / ""},
        // Any drive letter, written in either case, through its link.
        {"\"D:\\\\Games\\\\BG2\\\\\"", root / "disk" / "Games" / "BG2" / ""},
        {"\"d:\\\\games\\\\bg2\"", root / "disk" / "Games" / "BG2" / ""},
        // A folder that does not exist is still where the game is said to be.
        {"\"C:\\\\Games\\\\Not Installed\\\\\"",
         prefix / "drive_c" / "Games" / "Not Installed" / ""},
    };
    for (const Case& c : cases) {
        writeRegistry(appPathsKey(kKey, std::string("\"Path\"=") + c.value));
        const auto lookup = lookUp();
        EXPECT_EQ(lookup.GameDirectory, c.found) << c.value;
        EXPECT_EQ(lookup.message, std::nullopt) << c.value;
    }
}

TEST_F(GameDirectory, WithoutDriveLinksCIsTheDriveCFolder) {
    // Only the link goes; drive_c itself stays and is used for C: directly. Other letters have no
    // such substitute, as the E: case of the next test shows.
    fs::remove(prefix / "dosdevices" / "c:");
    writeRegistry(appPathsKey(kKey, kGameValue));
    EXPECT_EQ(lookUp().GameDirectory, game / "");
}

TEST_F(GameDirectory, FallsBackToTheCDriveWithTheMessages) {
    struct Case {
        const char* what;
        std::string registry;
        std::string_view message;
    };
    // kGamePathNotFound goes with a missing key, kSubkeyValueError with a key whose "Path" is
    // missing, not a string or not on a known drive. The first case has a key that merely begins
    // with the wanted name, so comparing only the beginning would wrongly find it.
    const Case cases[] = {
        {"no key", appPathsKey(kKey + "\\\\Other", kGameValue), kGamePathNotFound},
        {"key of another program",
         appPathsKey(
             "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\BGMain.exe",
             kGameValue),
         kGamePathNotFound},
        {"no value", appPathsKey(kKey, "@=\"C:\\\\BG2\\\\BGMain2.exe\""), kSubkeyValueError},
        // The value of a subkey is not the key's value.
        {"value in a subkey", appPathsKey(kKey, "") + appPathsKey(kKey + "\\\\Sub", kGameValue),
         kSubkeyValueError},
        {"value not a string", appPathsKey(kKey, "\"Path\"=dword:00000001"), kSubkeyValueError},
        {"drive without a link", appPathsKey(kKey, "\"Path\"=\"E:\\\\BG2\\\\\""),
         kSubkeyValueError},
        {"no drive", appPathsKey(kKey, "\"Path\"=\"\\\\\\\\server\\\\BG2\""), kSubkeyValueError},
    };
    for (const Case& c : cases) {
        writeRegistry(c.registry);
        const auto lookup = lookUp();
        // Whatever went wrong, the fallback is the prefix's C: drive and the program may go on.
        EXPECT_EQ(lookup.GameDirectory, prefix / "drive_c" / "") << c.what;
        EXPECT_EQ(lookup.message, std::string(c.message)) << c.what;
        EXPECT_FALSE(lookup.mustExit) << c.what;
    }
}

TEST_F(GameDirectory, APrefixWithoutRegistryHasNoGamePath) {
    // SetUp writes no system.reg; a missing file is reported just like a missing key.
    const auto lookup = lookUp();
    EXPECT_EQ(lookup.GameDirectory, prefix / "drive_c" / "");
    EXPECT_EQ(lookup.message, std::string(kGamePathNotFound));
}

TEST_F(GameDirectory, AFifoRegistryIsNotWaitedForAndGivesNoGamePath) {
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((prefix / "system.reg").c_str(), 0644), 0);
    const auto lookup = lookUp();
    EXPECT_EQ(lookup.GameDirectory, prefix / "drive_c" / "");
    EXPECT_EQ(lookup.message, std::string(kGamePathNotFound));
    // The lookup must leave what it could not read in place.
    EXPECT_TRUE(fs::is_fifo(prefix / "system.reg"));
}

TEST_F(GameDirectory, WithoutAPrefixTheHomeFolderIsTheFallback) {
    // With no prefix folder there is no drive_c to fall back to, so the home folder takes its
    // place.
    const auto lookup = GetGamePath(root / "no-such-prefix", home);
    EXPECT_EQ(lookup.GameDirectory, home / "");
    EXPECT_EQ(lookup.message, std::string(kGamePathNotFound));
    EXPECT_FALSE(lookup.mustExit);
}

TEST_F(GameDirectory, TheEnvironmentNamesThePrefix) {
    writeRegistry(appPathsKey(kKey, kGameValue));
    ASSERT_EQ(setenv("WINEPREFIX", prefix.c_str(), 1), 0);
    EXPECT_EQ(lookUpGamePath().GameDirectory, game / "");
    // Without WINEPREFIX the prefix is ~/.wine.
    fs::rename(prefix, home / ".wine");
    // WINEPREFIX has to be gone before the second lookup, or it would still name the folder that
    // was just renamed.
    ASSERT_EQ(unsetenv("WINEPREFIX"), 0);
    ASSERT_EQ(setenv("HOME", home.c_str(), 1), 0);
    EXPECT_EQ(lookUpGamePath().GameDirectory,
              home / ".wine" / "drive_c" / "Program Files" / "Black Isle" / "BGII - SoA" / "");
}

TEST(WineRegistry, DecodesTheEscapesOfWineTexts) {
    struct Case {
        const char* stored;
        const char* text;
    };
    // Raw strings show the backslashes as the file has them. "\x00e9e" takes the four digits 00e9
    // and leaves the last e as a letter. The pair d83d, de00 is joined into one character: 0x10000
    // + (0x3d << 10) + 0x200 = 0x1F600. "\101" is octal, 65, the letter A. The variable in the
    // str(2) text is not expanded.
    const Case cases[] = {
        {R"("C:\\Games\\BG2\\")", R"(C:\Games\BG2\)"},
        {R"("say \"hi\"")", R"(say "hi")"},
        {R"(str(2):"%ProgramFiles%\\BG2")", R"(%ProgramFiles%\BG2)"},
        {R"("Caf\xe9")", "Caf\u00e9"},
        // Four digits at most when a hexadecimal digit follows.
        {R"("\x00e9e")", "\u00e9e"},
        {R"("\x263a!")", "\u263a!"},
        {R"("\xd83d\xde00")", "\U0001F600"},
        {R"("tab\there\101")", "tab\there\x41"},
        {R"("")", ""},
    };
    for (const Case& c : cases) {
        // The text doubles the backslash of the key's name while the name asked for has a single
        // one, so key names are unescaped before they are compared.
        const auto key =
            findRegistryKey(std::string("[A\\\\B] 1\n\"Path\"=") + c.stored + "\n", "A\\B");
        ASSERT_TRUE(key) << c.stored;
        EXPECT_EQ(QueryRegValue(*key, "path"), std::optional<std::string>(c.text)) << c.stored;
    }
}

TEST(WineRegistry, KeepsTheDefaultValueApartFromNamedOnes) {
    // The line marked @ is the default value; the quoted entry after it must not replace it.
    const auto key = findRegistryKey("[K] 1\n@=\"default\"\n\"\"=\"x\"\n\"Path\"=hex:01,02\n", "k");
    ASSERT_TRUE(key);
    EXPECT_EQ(QueryRegValue(*key, ""), std::optional<std::string>("default"));
    // The value is there, but as hex data and not as a string, so there is no text to return.
    EXPECT_EQ(QueryRegValue(*key, "Path"), std::nullopt);
    // Finding a parent key does not count as finding its subkey.
    EXPECT_EQ(findRegistryKey("[K] 1\n", "K\\Sub"), std::nullopt);
}

// A registry of the size of a fresh 64-bit prefix's system.reg, read once as a stream: both
// views' keys are found (their lines straddling the reads' blocks), a line too long to keep is
// skipped, and the file is read in one pass of whole blocks.
TEST(RegistryStream, FindsBothViewsInOnePassOverTheFile) {
    testing::TempDir dir;
    std::string text = kRegistryHead;
    // The values grow from 0 to 89 letters and start again, so the lines fall at changing offsets
    // within the blocks read.
    for (int i = 0; text.size() < 800000; ++i)
        text += appPathsKey("Software\\\\Classes\\\\Filler" + std::to_string(i),
                            "\"Value\"=\"" + std::string(static_cast<std::size_t>(i % 90), 'x') +
                                "\"\n");
    // This line comes before both wanted keys, so after skipping it the reader has to pick up
    // again at the right line.
    text += "[Software\\\\Long] 1\n\"Long\"=\"" + std::string(1200000, 'y') + "\"\n";
    text += appPathsKey(kKey, "@=\"default\"\n" + kGameValue);
    for (int i = 0; text.size() < 1700000; ++i)
        text += appPathsKey("Software\\\\Other" + std::to_string(i), "\"V\"=dword:00000001\n");
    text += appPathsKey(kWowKey, "\"Path\"=\"D:\\\\Wow\\\\\"\n");
    testing::writeFile(dir / "system.reg", text);

    // No fault is set; this file system is used to count the reads.
    testing::FaultyFileSystem fs;
    const std::array names = {std::string_view("software\\microsoft\\windows\\currentversion\\"
                                               "app paths\\bg2main.exe"),
                              std::string_view("Software\\Wow6432Node\\Microsoft\\Windows\\"
                                               "CurrentVersion\\App Paths\\BG2Main.exe"),
                              std::string_view("Software\\Absent")};
    const auto keys = findRegistryKeys(fs, dir / "system.reg", names);
    // There is one result for each name, in the order of the names, and it is empty where the key
    // is absent.
    ASSERT_EQ(keys.size(), 3U);
    ASSERT_TRUE(keys[0] && keys[1]);
    EXPECT_EQ(QueryRegValue(*keys[0], "Path"), "C:\\Program Files\\Black Isle\\BGII - SoA\\");
    EXPECT_EQ(QueryRegValue(*keys[0], ""), "default");
    EXPECT_EQ(QueryRegValue(*keys[1], "path"), "D:\\Wow\\");
    EXPECT_FALSE(keys[2]);
    // The division rounds up: a text of two blocks and one byte takes three reads. A second pass
    // for the other view, or reads of part of a block, would give a higher count.
    EXPECT_EQ(fs.calls(testing::FaultyFileSystem::Op::ReadAt),
              static_cast<int>((text.size() + kCopyBlockSize - 1) / kCopyBlockSize));
    // The same as the whole text gives.
    EXPECT_EQ(QueryRegValue(*findRegistryKey(text, names[0]), "Path"),
              QueryRegValue(*keys[0], "Path"));
}

} // namespace
} // namespace tavrin
