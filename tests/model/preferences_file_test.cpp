/*
 * Tests the functions that read and change a settings file of fixed layout: the settings in
 * positions 1 to 13, launch records of 200 bytes from position 200 on, and a two-byte start count
 * in positions 5000 and 5001. Most tests write raw bytes to a file in a temporary folder, call one
 * function and compare the bytes afterwards, so the neighbours of a written value are checked too.
 * Positions count from 1 and string indexes from 0. A short file is extended to 13 bytes by
 * SavePreferences, to 4999 by StoreLaunchButton and to 5001 by CountStart.
 */
#include "model/preferences_file.h"

#include "model/screen_limits.h"

#include "tests/model/builders.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrin {
namespace {

using testing::FaultyFileSystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The byte at a 1-based position.
unsigned char at(const std::string& bytes, std::size_t position) {
    // Position 0 wraps to the largest size_t, so at() throws for it as it does behind the end. The
    // cast keeps bytes from 0x80 up positive where char is signed.
    return static_cast<unsigned char>(bytes.at(position - 1));
}

// A file whose byte at each position differs from its neighbours and from zero.
std::string patterned(std::size_t length) {
    std::string bytes(length, '\0');
    // The values run from 1 to 251 and start again, so a byte shifted by one place or wrongly
    // zeroed shows up in a comparison.
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(1 + i % 251);
    return bytes;
}

class PreferencesFile : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_ / "quendar.cfg"; }
    TempDir dir_;
};

TEST_F(PreferencesFile, LoadReadsEachFieldAtItsPosition) {
    std::string bytes(5001, '\0');
    bytes[0] = 2;      // SoundMode
    bytes[1] = 9;      // reserved, never read
    bytes[2] = 7;      // ScreenLimitMode, kept as stored
    // Numbers are stored low byte first: 10 FF FF FF is 0xFFFFFF10, which is -240 as a signed
    // 32-bit value.
    bytes[4] = '\x10'; // WindowLeft = -240
    bytes[5] = '\xFF';
    bytes[6] = '\xFF';
    bytes[7] = '\xFF';
    bytes[8] = '\x60'; // WindowTop = 0x00012C60 = 76896
    bytes[9] = '\x2C';
    bytes[10] = '\x01';
    bytes[12] = 3;        // BackgroundChoice
    bytes[4999] = '\xFF'; // StartCount = -1
    bytes[5000] = '\xFF';
    writeFile(file(), bytes);

    auto loaded = LoadPreferences(file());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, (Preferences{2, 7, -240, 76896, 3, -1}));
}

// A file of a terabyte (sparse: it takes no room) is read and rewritten only up to its layout.
TEST_F(PreferencesFile, AHugeFileIsReadAndRewrittenAtTheLayoutsLength) {
    std::string bytes = patterned(5001);
    bytes[0] = 1;
    writeFile(file(), bytes);
    std::error_code error;
    // Growing the file adds zero bytes behind the 5001 written ones. Where the file system refuses
    // such a size, the test is skipped.
    std::filesystem::resize_file(file(), std::uint64_t{1} << 40, error);
    if (error)
        GTEST_SKIP() << "no sparse file of a terabyte here: " << error.message();

    auto loaded = LoadPreferences(file());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->SoundMode, 1);
    Preferences values = *loaded;
    values.SoundMode = 2;
    ASSERT_TRUE(SavePreferences(file(), values));
    const std::string after = readFile(file());
    ASSERT_EQ(after.size(), 5001u);
    EXPECT_EQ(at(after, 1), 2);
    EXPECT_EQ(after.substr(13), bytes.substr(13));
}

// A number cut off by the end of the file keeps the bytes it has. In the six-byte case WindowLeft
// has only 05 00 of its four bytes, and the missing two read as zero, giving 5.
TEST_F(PreferencesFile, FieldsBeyondTheEndReadAsZero) {
    const struct {
        std::string bytes;
        Preferences expected;
    } cases[] = {
        {"", Preferences{}},
        {"\x02", Preferences{2, 0, 0, 0, 0, 0}},
        {std::string("\x01\x00\x02\x00\x05\x00", 6), Preferences{1, 2, 5, 0, 0, 0}},
        {std::string("\x01\x00\x02\x00\x05\x00\x00\x00\x07\x00\x00\x00\x04", 13),
         Preferences{1, 2, 5, 7, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        writeFile(file(), c.bytes);
        auto loaded = LoadPreferences(file());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, c.expected);
    }
}

// Both loaders report success with default values for a missing file, so absence never reaches the
// caller as an error.
TEST_F(PreferencesFile, AMissingFileGivesTheDefaultsAndIsNotCreatedByReading) {
    auto loaded = LoadPreferences(file());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, Preferences{});
    auto records = LoadLaunchButtons(file());
    ASSERT_TRUE(records);
    EXPECT_EQ(*records, LaunchRecords{});
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(PreferencesFile, CountStartOnAMissingFileMakesAZeroFileWithTheFirstStart) {
    auto counted = CountStart(file(), 0);
    ASSERT_TRUE(counted);
    EXPECT_EQ(*counted, 1);
    std::string expected(5001, '\0');
    expected[4999] = 1;
    EXPECT_EQ(readFile(file()), expected);
    EXPECT_EQ(dir_.names(), std::vector<std::string>{"quendar.cfg"});
}

TEST_F(PreferencesFile, CountStartOnA13ByteFileKeepsItsSettingsAndFillsTheRest) {
    const std::string settings = patterned(13);
    writeFile(file(), settings);
    auto loaded = LoadPreferences(file());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->StartCount, 0);
    ASSERT_TRUE(CountStart(file(), loaded->StartCount));

    // The 13 settings bytes stay in front, 4988 zero bytes follow, and the count of 1 goes into
    // the low byte at index 4999.
    std::string expected = settings + std::string(5001 - 13, '\0');
    expected[4999] = 1;
    EXPECT_EQ(readFile(file()), expected);
}

TEST_F(PreferencesFile, CountStartOnAWholeFileChangesOnlyTheCount) {
    std::string bytes = patterned(5001);
    bytes[4999] = '\x29'; // 0x0429 = 1065 starts
    bytes[5000] = '\x04';
    writeFile(file(), bytes);
    auto loaded = LoadPreferences(file());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->StartCount, 1065);

    auto counted = CountStart(file(), loaded->StartCount);
    ASSERT_TRUE(counted);
    EXPECT_EQ(*counted, 1066);
    std::string expected = bytes;
    // 1066 is 0x042A, so the low byte goes from 0x29 to 0x2A and the high byte 0x04 stays.
    expected[4999] = '\x2A';
    EXPECT_EQ(readFile(file()), expected);
}

TEST_F(PreferencesFile, CountStartOnAVeryShortFileZeroesItsFirstPositions) {
    // Two bytes do not cover the 13 positions of the settings, and CountStart does not carry them
    // over: 02 and 05 become zero. SavePreferences differs here, as it keeps a reserved byte from
    // a file just as short.
    writeFile(file(), "\x02\x05");
    ASSERT_TRUE(CountStart(file(), 0));
    std::string expected(5001, '\0');
    expected[4999] = 1;
    EXPECT_EQ(readFile(file()), expected);
}

// The count stays at 32767 instead of wrapping round to -32768. Negative counts are not reset but
// count up, so -1 becomes 0.
TEST_F(PreferencesFile, CountStartStopsAtTheLargestCount) {
    const struct {
        std::int16_t stored, counted;
    } cases[] = {{32766, 32767}, {32767, 32767}, {-1, 0}, {-32768, -32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string bytes(5001, '\0');
        // Low byte first: 32766 is 0x7FFE and is stored as FE 7F, and -32768 as 00 80.
        bytes[4999] = static_cast<char>(c.stored & 0xFF);
        bytes[5000] = static_cast<char>((c.stored >> 8) & 0xFF);
        writeFile(file(), bytes);
        auto loaded = LoadPreferences(file());
        ASSERT_TRUE(loaded);
        auto counted = CountStart(file(), loaded->StartCount);
        ASSERT_TRUE(counted);
        EXPECT_EQ(*counted, c.counted);
        auto again = LoadPreferences(file());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->StartCount, c.counted);
    }
}

TEST_F(PreferencesFile, SaveWritesOnlyItsPositions) {
    const std::string before = patterned(5001);
    writeFile(file(), before);
    // The 999 in StartCount must have no effect on the file. -300 is 0xFFFFFED4 and is stored as
    // D4 FE FF FF.
    const Preferences values{2, 1, -300, 0x01020304, 4, 999};
    ASSERT_TRUE(SavePreferences(file(), values));

    const std::string after = readFile(file());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(at(after, 1), 2);
    EXPECT_EQ(at(after, 2), at(before, 2));
    EXPECT_EQ(at(after, 3), 1);
    EXPECT_EQ(at(after, 4), at(before, 4));
    EXPECT_EQ(after.substr(4, 4), std::string("\xD4\xFE\xFF\xFF", 4));
    EXPECT_EQ(after.substr(8, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(at(after, 13), 4);
    EXPECT_EQ(after.substr(13), before.substr(13)); // StartCount is not written
}

// A file shorter than 13 bytes is filled with zeros up to there before the settings go in. In the
// two-byte case SoundMode overwrites the 07 and the 08 in reserved position 2 stays; the 20-byte
// file keeps its length and its last seven bytes.
TEST_F(PreferencesFile, SaveNeverLengthensTheFilePastPosition13) {
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"", std::string("\x02\x00\x03\x00\x2C\x01\x00\x00\x00\x00\x00\x00\x01", 13)},
        {"\x07\x08", std::string("\x02\x08\x03\x00\x2C\x01\x00\x00\x00\x00\x00\x00\x01", 13)},
        {patterned(13), std::string("\x02\x02\x03\x04\x2C\x01\x00\x00\x00\x00\x00\x00\x01", 13)},
        {patterned(20), std::string("\x02\x02\x03\x04\x2C\x01\x00\x00\x00\x00\x00\x00\x01", 13) +
                            patterned(20).substr(13)},
    };
    const Preferences values{2, 3, 300, 0, 1, 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.size());
        writeFile(file(), c.before);
        ASSERT_TRUE(SavePreferences(file(), values));
        EXPECT_EQ(readFile(file()), c.after);
    }
}

TEST_F(PreferencesFile, AStoredValueOutOfRangeIsCorrectedOnUseAndStoredCorrected) {
    writeFile(file(), std::string("\x09\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x05", 13));
    auto loaded = LoadPreferences(file());
    ASSERT_TRUE(loaded);
    // LoadPreferences hands out 9, 7 and 5 as stored, so the caller has to correct them before
    // use.
    Preferences used = *loaded;
    used.SoundMode = correctedSoundMode(used.SoundMode);
    used.ScreenLimitMode = correctedScreenLimitMode(used.ScreenLimitMode);
    used.BackgroundChoice = correctedBackgroundChoice(used.BackgroundChoice);
    EXPECT_EQ(used, Preferences{});
    ASSERT_TRUE(SavePreferences(file(), used));
    EXPECT_EQ(readFile(file()), std::string(13, '\0'));
}

TEST_F(PreferencesFile, ALockedWindowStaysWhereItIsAndItsReleaseStillStoresThePlace) {
    writeFile(file(), std::string(5001, '\0'));
    Preferences values{0, 3, 0, 0, 0, 0};
    const WindowPosition window{1200, 450};
    // With mode 3 the drag yields no position, so the place to store comes from the window itself.
    const auto dragged =
        limitedDragPosition(values.ScreenLimitMode, {1900, 800}, 6285, 7535, {28800, 16200, 15480});
    EXPECT_EQ(dragged, std::nullopt);
    // The release of the band takes the window's place, unchanged, and saves it.
    values.WindowLeft = static_cast<std::int32_t>(window.left);
    values.WindowTop = static_cast<std::int32_t>(window.top);
    ASSERT_TRUE(SavePreferences(file(), values));
    // 1200 is 0x04B0, stored as B0 04 00 00, and 450 is 0x01C2, stored as C2 01 00 00.
    EXPECT_EQ(readFile(file()).substr(0, 13),
              std::string("\x00\x00\x03\x00\xB0\x04\x00\x00\xC2\x01\x00\x00\x00", 13));
}

TEST(PreferenceCorrections, KeepEachTablesValuesAndMakeTheRestZero) {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        SCOPED_TRACE(v);
        EXPECT_EQ(correctedSoundMode(value), v <= 2 ? v : 0);
        EXPECT_EQ(correctedScreenLimitMode(value), v <= 3 ? v : 0);
        EXPECT_EQ(correctedBackgroundChoice(value), v >= 1 && v <= 4 ? v : 0);
    }
}

// Runs four kinds of change against a failure in each of four write steps, 16 passes in all. The
// old bytes must survive even a failed rename, so new content cannot be written over the file in
// place.
TEST_F(PreferencesFile, AFailedWriteLeavesTheOldFileWhole) {
    const std::string before = patterned(5001);
    using Change = std::function<bool(FileSystem&)>;
    const Change changes[] = {
        [this](FileSystem& fs) {
            return SavePreferences(file(), Preferences{2, 2, 2, 2, 2, 2}, fs).has_value();
        },
        [this](FileSystem& fs) { return CountStart(file(), 0, fs).has_value(); },
        [this](FileSystem& fs) {
            return StoreLaunchButton(file(), 1, {"/bin/a", "A"}, fs).has_value();
        },
        [this](FileSystem& fs) { return ClearLaunchButton(file(), 1, fs).has_value(); },
    };
    for (const auto op : {FaultyFileSystem::Op::Create, FaultyFileSystem::Op::Write,
                          FaultyFileSystem::Op::Flush, FaultyFileSystem::Op::Rename}) {
        for (std::size_t change = 0; change < std::size(changes); ++change) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(op) << " " << change);
            writeFile(file(), before);
            FaultyFileSystem fs;
            fs.failAt(op, 1);
            EXPECT_FALSE(changes[change](fs));
            EXPECT_TRUE(readFile(file()) == before);
            EXPECT_EQ(dir_.names(), std::vector<std::string>{"quendar.cfg"});
        }
    }
}

TEST_F(PreferencesFile, ALaunchRecordIsStoredAtItsPlaceAndReadBack) {
    const std::string before = patterned(5001);
    writeFile(file(), before);
    // The texts come in as UTF-8 and are stored as Windows-1252, where the two bytes C3 A9 become
    // the one byte E9. The path of 18 bytes therefore has a stored length of 17.
    ASSERT_TRUE(StoreLaunchButton(file(), 3, {"C:\\Games\\Caf\xC3\xA9.exe", "Caf\xC3\xA9"}));

    const std::string after = readFile(file());
    ASSERT_EQ(after.size(), 5001U);
    // A record is a length byte and 99 bytes of path, then a length byte and 99 bytes of caption,
    // with unused bytes zero.
    std::string record(200, '\0');
    record[0] = 17;
    record.replace(1, 17, "C:\\Games\\Caf\xE9.exe");
    record[100] = 4;
    record.replace(101, 4, "Caf\xE9");
    // A record starts at position 200 times its number, so record 3 begins at index 599.
    EXPECT_EQ(after.substr(599, 200), record); // positions 600 to 799
    EXPECT_EQ(after.substr(0, 599), before.substr(0, 599));
    EXPECT_EQ(after.substr(799), before.substr(799));

    ASSERT_TRUE(ClearLaunchButton(file(), 2)); // only record 2's positions 400 to 599
    auto records = LoadLaunchButtons(file());
    ASSERT_TRUE(records);
    EXPECT_EQ((*records)[3], (LaunchRecord{"C:\\Games\\Caf\xC3\xA9.exe", "Caf\xC3\xA9"}));
    EXPECT_EQ((*records)[2], LaunchRecord{});
    // Entry 0 belongs to no button and stays empty, although the bytes in front of position 200
    // are not zero.
    EXPECT_EQ((*records)[0], LaunchRecord{});
}

TEST_F(PreferencesFile, ClearingButton9LeavesPosition2000OnwardsUntouched) {
    const std::string before = patterned(5001);
    writeFile(file(), before);
    ASSERT_TRUE(ClearLaunchButton(file(), 9));
    std::string expected = before;
    expected.replace(1799, 200, std::string(200, '\0'));
    EXPECT_TRUE(readFile(file()) == expected);
}

TEST_F(PreferencesFile, AShortFileIsZeroFilledBeforeARecordIsWritten) {
    writeFile(file(), patterned(13));
    ASSERT_TRUE(StoreLaunchButton(file(), 1, {"/usr/bin/gimp", "Gimp"}));
    const std::string after = readFile(file());
    ASSERT_EQ(after.size(), 4999U); // the fill reaches position 4999, the count is not written
    EXPECT_EQ(after.substr(0, 13), patterned(13));
    // Index 13 to 198 is the filled gap of 186 bytes in front of record 1, whose path length
    // stands at position 200.
    EXPECT_EQ(after.substr(13, 186), std::string(186, '\0'));
    EXPECT_EQ(at(after, 200), 13);
    EXPECT_EQ(after.substr(200, 13), "/usr/bin/gimp");
    EXPECT_EQ(at(after, 300), 4);
    EXPECT_EQ(after.substr(300, 4), "Gimp");
    EXPECT_EQ(after.substr(399), std::string(4999 - 399, '\0'));
}

TEST_F(PreferencesFile, ARecordWithoutACaptionIsAnEmptyButton) {
    std::string bytes(5001, '\0');
    // The path has its length of 4, while the caption's length at index 299 stays 0. That alone
    // makes the button empty, although the path is still loaded.
    bytes[199] = 4;
    bytes.replace(200, 4, "/x/y");
    writeFile(file(), bytes);
    auto records = LoadLaunchButtons(file());
    ASSERT_TRUE(records);
    EXPECT_EQ((*records)[1].LaunchPath, "/x/y");
    EXPECT_TRUE((*records)[1].isEmptyButton());
}

// A text that is too long or has no Windows-1252 form is refused as a whole instead of being cut
// or altered.
TEST_F(PreferencesFile, TextsThatDoNotFitARecordAreRefusedAndTheFileStays) {
    writeFile(file(), patterned(5001));
    const struct {
        int i;
        LaunchRecord record;
        std::errc error;
    } cases[] = {
        {0, {"/a", "A"}, std::errc::invalid_argument},
        {10, {"/a", "A"}, std::errc::invalid_argument},
        {1, {std::string(100, 'p'), "A"}, std::errc::value_too_large},
        {1, {"/a", std::string(100, 'c')}, std::errc::value_too_large},
        {1, {"/a/\xE2\x9C\x93", "A"}, std::errc::value_too_large}, // no Windows-1252 byte
    };
    for (const auto& c : cases) {
        auto stored = StoreLaunchButton(file(), c.i, c.record);
        ASSERT_FALSE(stored);
        EXPECT_EQ(stored.error(), std::make_error_code(c.error));
    }
    EXPECT_FALSE(ClearLaunchButton(file(), 0));
    EXPECT_EQ(readFile(file()), patterned(5001));
    // 99 bytes each is the most that fits: 1 + 99 + 1 + 99 = 200.
    EXPECT_TRUE(StoreLaunchButton(file(), 9, {std::string(99, 'p'), std::string(99, 'c')}));
}

} // namespace
} // namespace tavrin
