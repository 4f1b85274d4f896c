/*
 * Checks GetGamePath against a real registry: a test writes the game's App Paths key into one of
 * the two registry views, calls the lookup and compares the folder and the message. The key lies
 * in HKEY_LOCAL_MACHINE, so the tests run only where Wine is detected and are skipped elsewhere.
 * The key is removed before and after each test, so that none sees what another wrote.
 */
#include "platform/game_directory.h"

#include "model/path_text.h"
#include "tests/model/builders.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Widens each char by itself, which is right for ASCII only; that is enough for the key's name.
std::wstring wide(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// Wine's ntdll exports wine_get_version and that of Windows does not. The library is loaded in
// every process, so asking for its handle is enough.
bool underWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Each test writes the game's key in HKEY_LOCAL_MACHINE of the Wine prefix, in the 64-bit or
// the 32-bit view, and removes both when done.
class GameDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!underWine())
            GTEST_SKIP() << "changes the machine's registry: runs only under Wine";
        // A run that was broken off may have left its key behind.
        removeKeys();
    }
    // GoogleTest calls TearDown even after SetUp has skipped the test, so the check is repeated;
    // without it the real machine's key would be deleted.
    void TearDown() override {
        if (underWine())
            removeKeys();
    }

    // The results are ignored, because usually at least one view has no such key.
    static void removeKeys() {
        for (const REGSAM view : {REGSAM{KEY_WOW64_64KEY}, REGSAM{KEY_WOW64_32KEY}})
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, wide(kAppPathsKey).c_str(), view, 0);
    }

    // The key in the given view, holding "Path" as these bytes when `bytes` is given.
    static void writeKey(REGSAM view, const std::optional<std::wstring>& bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(kAppPathsKey).c_str(), 0, nullptr, 0,
                                  KEY_WRITE | view, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Without bytes the key exists but has no "Path", which the lookup must tell apart from a
        // missing key.
        if (bytes) {
            // Exactly the given characters are stored, so the caller decides whether a terminating
            // zero is among them.
            EXPECT_EQ(RegSetValueExW(key, L"Path", 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(bytes->data()),
                                     static_cast<DWORD>(bytes->size() * sizeof(wchar_t))),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }

    // A value stored as the registry stores a text: with its terminating zero.
    static std::wstring withZero(const std::wstring& text) { return text + L'\0'; }
};

TEST_F(GameDirectory, TakesThePathOfTheKeyWithSpacesAndLettersBeyondAscii) {
    // The folder mixes a Latin umlaut with Cyrillic letters, which no single Windows code page
    // holds, so a detour through narrow text would lose some of them.
    const std::wstring folder = L"D:\\Spiele \u00dcber\\\u0411\u0430\u043b\u0434\u0443\u0440\\";
    writeKey(KEY_WOW64_64KEY, withZero(folder));
    const auto lookup = GetGamePath();
    EXPECT_EQ(lookup.GameDirectory.native(), folder);
    EXPECT_EQ(lookup.message, std::nullopt);
    EXPECT_FALSE(lookup.mustExit);
}

TEST_F(GameDirectory, FindsTheKeyOfA32BitInstallerInThe32BitView) {
    writeKey(KEY_WOW64_32KEY, withZero(L"C:\\Program Files (x86)\\BGII - SoA\\"));
    const auto lookup = GetGamePath();
    EXPECT_EQ(lookup.GameDirectory.native(), L"C:\\Program Files (x86)\\BGII - SoA\\");
    EXPECT_EQ(lookup.message, std::nullopt);
}

TEST_F(GameDirectory, KeepsEveryLetterOfAValueStoredWithoutItsZero) {
    const struct {
        std::wstring stored;
        std::wstring found;
    } cases[] = {
        {L"C:\\BG2\\", L"C:\\BG2\\"},
        {withZero(L"C:\\BG2\\"), L"C:\\BG2\\"},
        // Joined, never spliced: a folder without its backslash still leads into it.
        {withZero(L"C:\\BG2"), L"C:\\BG2\\"},
        // The buffer holds 256 characters: 255 and the zero.
        {withZero(L"C:\\" + std::wstring(251, L'x') + L"\\"),
         L"C:\\" + std::wstring(251, L'x') + L"\\"},
    };
    // Each case writes over the "Path" of the one before. The longest has 3 + 251 + 1 = 255
    // characters and just fits with its zero.
    for (const auto& c : cases) {
        writeKey(KEY_WOW64_64KEY, c.stored);
        EXPECT_EQ(GetGamePath().GameDirectory.native(), c.found);
    }
}

TEST_F(GameDirectory, TellsWhatIsMissingAndFallsBackToDriveC) {
    // One letter more than the longest path that fits: 3 + 252 + 1 = 256 characters, 257 with the
    // zero.
    const std::wstring tooLong = L"C:\\" + std::wstring(252, L'x') + L"\\";
    const struct {
        bool key;
        std::optional<std::wstring> value;
        std::string_view message;
    } cases[] = {
        {false, std::nullopt, kGamePathNotFound},
        {true, std::nullopt, kSubkeyValueError},
        {true, withZero(tooLong), kSubkeyValueError},
    };
    for (const auto& c : cases) {
        // Needed for each case, as a "Path" left from an earlier one would hide the missing value.
        removeKeys();
        if (c.key)
            writeKey(KEY_WOW64_64KEY, c.value);
        const auto lookup = GetGamePath();
        EXPECT_EQ(lookup.GameDirectory.native(), L"C:\\");
        EXPECT_EQ(lookup.message, std::string(c.message));
        EXPECT_FALSE(lookup.mustExit);
    }
}

TEST_F(GameDirectory, ReachesTheGameFilesThroughTheFolderFound) {
    const testing::TempDir dir;
    // The two bytes are the UTF-8 form of one letter, an umlaut, so the folder's real name goes
    // beyond ASCII.
    const fs::path game = dir.path() / pathFromUtf8("Black Isle \xc3\x9c") / "BGII - SoA";
    fs::create_directories(game);
    testing::writeFile(game / "dialog.tlk", "TLK V1  ");
    writeKey(KEY_WOW64_64KEY, withZero(game.native() + L"\\"));
    EXPECT_TRUE(fs::exists(GetGamePath().GameDirectory / "dialog.tlk"));
}

} // namespace
} // namespace tavrin
