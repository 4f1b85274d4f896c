/*
 * Reads and rewrites quendar.cfg, a file of fixed positions, as a string of bytes held in memory.
 * Loading goes through contentOf, then numberAt or textAt picks out each value, with zeros where
 * the file ends early. Changing goes through rewrite, which reads the current bytes again, lets a
 * lambda edit them and then replaces the file, so bytes within the layout that the lambda leaves
 * alone are carried over. Nothing is cached between calls: each starts from what the file holds at
 * that moment.
 */
#include "model/preferences_file.h"

#include "model/byte_access.h"
#include "model/text_codec.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace tavrin {
namespace {

// Positions are 1-based, as the file's layout counts them.
constexpr std::size_t kSoundModeAt = 1;
constexpr std::size_t kScreenLimitModeAt = 3;
constexpr std::size_t kWindowLeftAt = 5;
constexpr std::size_t kWindowTopAt = 9;
constexpr std::size_t kBackgroundChoiceAt = 13;
constexpr std::size_t kStartCountAt = 5000;
// A path half and a caption half of kCaptionPart bytes each, both starting with a length byte,
// which leaves 99 bytes for the text.
constexpr std::size_t kRecordLength = 200;
constexpr std::size_t kCaptionPart = 100; // the caption's length byte, from the record's start

bool isMissing(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory;
}

// The file's bytes up to the length of its layout (a longer file is rewritten at that length);
// a missing file is an empty one.
FileResult<std::string> contentOf(const std::filesystem::path& file, FileSystem& fs) {
    auto content = readFileStart(fs, file, kPreferencesFileLength);
    // Only a missing file counts as empty; other errors are passed on, so rewrite stops before it
    // replaces a file it could not read.
    if (!content && isMissing(content.error()))
        return std::string();
    return content;
}

// A field's bytes at a position; those beyond the end of the file read as zero.
std::int64_t numberAt(const std::string& content, std::size_t position, int width, bool isSigned) {
    // Starting from zeros and reading out of this small copy supplies the bytes a short file
    // lacks; width must not exceed 4. In a file of 10 bytes, WindowTop at position 9 gets bytes 9
    // and 10 and two zeros.
    std::array<char, 4> bytes{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i) {
        const std::size_t at = position - 1 + i;
        bytes[i] = at < content.size() ? content[at] : '\0';
    }
    return readNumber(bytes, 0, width, isSigned);
}

// Writes a field, growing the file with zeros up to it as a write past the end does.
void putNumber(std::string& content, std::size_t position, int width, std::int64_t value) {
    // The last position the field covers, which is also the size needed: position 5000 with width
    // 2 gives 4999 + 2 = 5001, the length of the layout.
    const std::size_t end = position - 1 + static_cast<std::size_t>(width);
    if (content.size() < end)
        content.resize(end, '\0');
    writeNumber(content, position - 1, width, value);
}

// Places the bytes alone; the caller writes the length byte one position earlier and has checked
// that the text fits its half of the record.
void putText(std::string& content, std::size_t position, std::string_view bytes) {
    const std::size_t end = position - 1 + bytes.size();
    if (content.size() < end)
        content.resize(end, '\0');
    std::ranges::copy(bytes, content.begin() + static_cast<std::ptrdiff_t>(position - 1));
}

// Zero bytes at positions first to last.
void zeroPositions(std::string& content, std::size_t first, std::size_t last) {
    if (content.size() < last)
        content.resize(last, '\0');
    // The index of first is first - 1, while last serves unchanged as the exclusive end: positions
    // 15 to 4999 are indexes 14 to 4998.
    std::fill(content.begin() + static_cast<std::ptrdiff_t>(first - 1),
              content.begin() + static_cast<std::ptrdiff_t>(last), '\0');
}

// Every change goes to a temporary file that replaces quendar.cfg in one step.
FileResult<void> rewrite(const std::filesystem::path& file, FileSystem& fs,
                         const std::function<void(std::string&)>& change) {
    auto content = contentOf(file, fs);
    if (!content)
        return std::unexpected(content.error());
    // The edit is made in memory before the replacement is begun, and an error from begin or write
    // returns before commit.
    change(*content);
    auto out = SafeReplacement::begin(fs, file);
    if (!out)
        return std::unexpected(out.error());
    if (auto written = out->write(*content); !written)
        return written;
    return out->commit();
}

// The zero fill that precedes a start count and a launcher record.
void fillShortFile(std::string& content) {
    // Zeroing up to position 4999 leaves a shorter file 4999 bytes long; a start count put at 5000
    // then takes it to 5001.
    if (content.size() < kStartCountAt)
        zeroPositions(content, 15, kStartCountAt - 1);
}

// Record 1 starts at position 200 and record 9 ends at 1999, clear of the settings up to 13 and
// the count at 5000. Index 0 would give position 0, which 1-based counting does not have, so
// callers check i or loop over 1 to 9.
std::size_t recordPosition(int i) {
    return kRecordLength * static_cast<std::size_t>(i);
}

bool isLaunchRecord(int i) {
    return i >= kFirstLaunchRecord && i <= kLastLaunchRecord;
}

// A length byte and that many bytes after it, beyond the end of the file zero.
std::string textAt(const std::string& content, std::size_t position) {
    const auto length = static_cast<std::size_t>(numberAt(content, position, 1, false));
    std::string bytes(length, '\0');
    // With a length of 3 at position 200, the text is at positions 201 to 203, which are indexes
    // 200 to 202.
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t at = position + i; // the text starts at the next position
        bytes[i] = at < content.size() ? content[at] : '\0';
    }
    return fromWindows1252(bytes);
}

} // namespace

FileResult<Preferences> LoadPreferences(const std::filesystem::path& file, FileSystem& fs) {
    auto content = contentOf(file, fs);
    if (!content)
        return std::unexpected(content.error());
    Preferences values;
    // Each width matches the field's type, so the casts lose nothing; the window's place and the
    // start count are read as signed.
    values.SoundMode = static_cast<std::uint8_t>(numberAt(*content, kSoundModeAt, 1, false));
    values.ScreenLimitMode =
        static_cast<std::uint8_t>(numberAt(*content, kScreenLimitModeAt, 1, false));
    values.WindowLeft = static_cast<std::int32_t>(numberAt(*content, kWindowLeftAt, 4, true));
    values.WindowTop = static_cast<std::int32_t>(numberAt(*content, kWindowTopAt, 4, true));
    values.BackgroundChoice =
        static_cast<std::uint8_t>(numberAt(*content, kBackgroundChoiceAt, 1, false));
    values.StartCount = static_cast<std::int16_t>(numberAt(*content, kStartCountAt, 2, true));
    return values;
}

FileResult<void> SavePreferences(const std::filesystem::path& file, const Preferences& values,
                                 FileSystem& fs) {
    // values.StartCount is not written here; CountStart is the function that stores it.
    return rewrite(file, fs, [&values](std::string& content) {
        putNumber(content, kSoundModeAt, 1, values.SoundMode);
        putNumber(content, kScreenLimitModeAt, 1, values.ScreenLimitMode);
        putNumber(content, kWindowLeftAt, 4, values.WindowLeft);
        putNumber(content, kWindowTopAt, 4, values.WindowTop);
        putNumber(content, kBackgroundChoiceAt, 1, values.BackgroundChoice);
    });
}

FileResult<std::int16_t> CountStart(const std::filesystem::path& file, std::int16_t StartCount,
                                    FileSystem& fs) {
    // The sum is worked out as int, so 32767 + 1 would be 32768 and turn negative when cast back
    // to 16 bits. Counting goes on from the argument, not from the number in the file.
    const std::int16_t counted = StartCount == std::numeric_limits<std::int16_t>::max()
                                     ? StartCount
                                     : static_cast<std::int16_t>(StartCount + 1);
    auto done = rewrite(file, fs, [counted](std::string& content) {
        // This test needs the size as read, so it comes before the other fill: an empty file
        // becomes 15 bytes here, 4999 in fillShortFile and 5001 with the count.
        if (content.size() < 3)
            zeroPositions(content, 1, 15);
        fillShortFile(content);
        putNumber(content, kStartCountAt, 2, counted);
    });
    if (!done)
        return std::unexpected(done.error());
    return counted;
}

std::uint8_t correctedSoundMode(std::uint8_t SoundMode) {
    return SoundMode <= 2 ? SoundMode : 0;
}

std::uint8_t correctedScreenLimitMode(std::uint8_t ScreenLimitMode) {
    return ScreenLimitMode <= 3 ? ScreenLimitMode : 0;
}

// A stored 0 stays 0 and 5 becomes 0, so correcting a value twice gives the same result.
std::uint8_t correctedBackgroundChoice(std::uint8_t BackgroundChoice) {
    return BackgroundChoice >= 1 && BackgroundChoice <= 4 ? BackgroundChoice : 0;
}

bool fitsLaunchRecord(std::string_view utf8) {
    // The character test comes first, so only text that can be converted is measured. Length is
    // counted after conversion: 99 letters é take 198 bytes in UTF-8 but 99 here, and fit.
    return fitsWindows1252(utf8) && toWindows1252(utf8).size() <= kLaunchTextBytes;
}

FileResult<LaunchRecords> LoadLaunchButtons(const std::filesystem::path& file, FileSystem& fs) {
    auto content = contentOf(file, fs);
    if (!content)
        return std::unexpected(content.error());
    LaunchRecords records;
    // Element 0 keeps its empty texts. Record 1 has its path at position 200 and its caption at
    // 300.
    for (int i = kFirstLaunchRecord; i <= kLastLaunchRecord; ++i) {
        const std::size_t at = recordPosition(i);
        records[static_cast<std::size_t>(i)] = {textAt(*content, at),
                                                textAt(*content, at + kCaptionPart)};
    }
    return records;
}

FileResult<void> StoreLaunchButton(const std::filesystem::path& file, int i,
                                   const LaunchRecord& record, FileSystem& fs) {
    if (!isLaunchRecord(i))
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    if (!fitsLaunchRecord(record.LaunchPath) || !fitsLaunchRecord(record.LaunchCaption))
        return std::unexpected(std::make_error_code(std::errc::value_too_large));
    const std::string path = toWindows1252(record.LaunchPath);
    const std::string caption = toWindows1252(record.LaunchCaption);
    // Capturing by reference works because rewrite runs the lambda before it returns.
    return rewrite(file, fs, [&](std::string& content) {
        fillShortFile(content);
        const std::size_t at = recordPosition(i);
        // Zeroing the half first removes the tail of a longer old text. For record 2 the path's
        // length goes to position 400 and its text to 401 up to 499; the caption follows in the
        // same way from 500 to 599.
        zeroPositions(content, at, at + kCaptionPart - 1);
        putNumber(content, at, 1, static_cast<std::int64_t>(path.size()));
        putText(content, at + 1, path);
        zeroPositions(content, at + kCaptionPart, at + kRecordLength - 1);
        putNumber(content, at + kCaptionPart, 1, static_cast<std::int64_t>(caption.size()));
        putText(content, at + kCaptionPart + 1, caption);
    });
}

FileResult<void> ClearLaunchButton(const std::filesystem::path& file, int i, FileSystem& fs) {
    if (!isLaunchRecord(i))
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    return rewrite(file, fs, [i](std::string& content) {
        fillShortFile(content);
        const std::size_t at = recordPosition(i);
        // The zeroed length bytes read back as two empty texts, so isEmptyButton is true for the
        // record.
        zeroPositions(content, at, at + kRecordLength - 1);
    });
}

} // namespace tavrin
