#pragma once

#include "model/file_system.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

// quendar.cfg: the settings that outlive a run, at fixed 1-based positions, no header. A field
// beyond the end of the file reads as zero, so a missing or short file gives the defaults.
inline constexpr std::string_view kPreferencesFileName = "quendar.cfg";
inline constexpr std::uint64_t kPreferencesFileLength = 5001;

// The variables the file fills. Out-of-range values are kept as read and corrected where they
// are applied (the corrected... functions below).
struct Preferences {
    std::uint8_t SoundMode = 0;        // position 1
    std::uint8_t ScreenLimitMode = 0;  // position 3
    std::int32_t WindowLeft = 0;       // position 5, twips
    std::int32_t WindowTop = 0;        // position 9, twips
    std::uint8_t BackgroundChoice = 0; // position 13
    std::int16_t StartCount = 0;       // position 5000

    bool operator==(const Preferences&) const = default;
};

// Reads positions 1, 3, 5, 9, 13 and 5000. A missing file gives the defaults.
FileResult<Preferences> LoadPreferences(const std::filesystem::path& file,
                                        FileSystem& fs = realFileSystem());

// Writes positions 1, 3, 5 to 12 and 13 from the variables (the caller has put the window's
// current place, in whole twips, into WindowLeft and WindowTop); every other byte stays. A
// shorter file grows to 13 bytes; a file longer than its layout is read and rewritten only up
// to kPreferencesFileLength.
FileResult<void> SavePreferences(const std::filesystem::path& file, const Preferences& values,
                                 FileSystem& fs = realFileSystem());

// Counts a start: a file shorter than 3 bytes gets zeros at positions 1 to 15, one shorter
// than 5000 zeros at 15 to 4999, and position 5000 gets StartCount + 1. Returns the count
// stored; at 32767, the largest it can hold, it stays 32767.
FileResult<std::int16_t> CountStart(const std::filesystem::path& file, std::int16_t StartCount,
                                    FileSystem& fs = realFileSystem());

// Corrections on use: the values the program works with for out-of-range stored ones.
std::uint8_t correctedSoundMode(std::uint8_t SoundMode);               // not 0, 1, 2 -> 0
std::uint8_t correctedScreenLimitMode(std::uint8_t ScreenLimitMode);   // above 3 -> 0
std::uint8_t correctedBackgroundChoice(std::uint8_t BackgroundChoice); // not 1 to 4 -> 0

// --- Launcher records 1 to 9 (button 0 is fixed and has none) ---
inline constexpr int kFirstLaunchRecord = 1;
inline constexpr int kLastLaunchRecord = 9;
// A path or caption holds at most this many bytes (Windows-1252, one byte per character).
inline constexpr std::size_t kLaunchTextBytes = 99;

// One launcher button as the file keeps it; texts in UTF-8. A record without a caption is an
// empty button, whatever path it holds.
struct LaunchRecord {
    std::string LaunchPath;
    std::string LaunchCaption;

    bool isEmptyButton() const { return LaunchCaption.empty(); }
    bool operator==(const LaunchRecord&) const = default;
};

// LaunchPath(0 to 9) and LaunchCaption(0 to 9): element 0 is never read from the file.
using LaunchRecords = std::array<LaunchRecord, kLastLaunchRecord + 1>;

// True when the text can be stored in a record: every character in Windows-1252 and at most
// kLaunchTextBytes of them.
bool fitsLaunchRecord(std::string_view utf8);

// Reads records 1 to 9. A missing file gives nine empty buttons.
FileResult<LaunchRecords> LoadLaunchButtons(const std::filesystem::path& file,
                                            FileSystem& fs = realFileSystem());

// Stores button i (1 to 9): a file shorter than 5000 bytes first gets zeros at positions 15 to
// 4999, then the record is rewritten whole. Refused, leaving the file untouched, with
// errc::invalid_argument for another i and errc::value_too_large for a text that does not fit.
FileResult<void> StoreLaunchButton(const std::filesystem::path& file, int i,
                                   const LaunchRecord& record, FileSystem& fs = realFileSystem());

// Clears button i (1 to 9): the zero fill as above, then the record's 200 bytes zero.
FileResult<void> ClearLaunchButton(const std::filesystem::path& file, int i,
                                   FileSystem& fs = realFileSystem());

} // namespace tavrin
