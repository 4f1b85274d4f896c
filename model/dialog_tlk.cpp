/*
 * Reads texts out of a "TLK V1" string table and extends such a table with new texts. Both paths
 * start in openTable, which tidies up after an interrupted save, opens the file and checks the
 * signature; the Table it returns carries the open file, its length and the raw header that the
 * later bounds checks rest on. Reading looks up one entry per reference and then the bytes it
 * points to. An append never edits the table in place: prepareOn writes a complete second table
 * through a SafeReplacement, which counts only once it is committed. When several tables must stay
 * in step, all are opened and compared before the first is written.
 */
#include "model/dialog_tlk.h"
#include "model/path_text.h"

#include "model/byte_access.h"
#include "model/text_codec.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {
namespace {

// The layout on disk: a header of 18 bytes, then the entries of 26 bytes each, then the data area
// with the texts. Entry n therefore starts at 18 + 26 * n, entry 2 for example at byte 70.
constexpr std::uint64_t kHeaderSize = 18;
constexpr std::uint64_t kEntrySize = 26;
constexpr std::size_t kCountAt = 10;
constexpr std::size_t kDataOffsetAt = 14;
// Within an entry, the text's offset stands here and its length in the four bytes behind it. The
// offset counts from the start of the data area, not of the file, so entries stay valid when the
// data area moves back to make room for more of them.
constexpr std::uint64_t kEntryTextOffsetAt = 18;
constexpr std::uint64_t kEntryFlags = 3;

// An open table. The length is the one found at opening, and bounds are checked against it, so a
// file that shrinks later shows up as a short read. The header stays as raw bytes so that an
// append can copy it and change two numbers, carrying the rest over untouched.
struct Table {
    OpenFile file;
    std::uint64_t length;
    std::array<char, kHeaderSize> header;
    std::uint32_t count() const { return readU32(header, kCountAt); }
    std::uint32_t dataOffset() const { return readU32(header, kDataOffsetAt); }
};

// The unexpected value converts to a TlkResultOf of whatever type the calling function returns, so
// the same helper serves all of them.
std::unexpected<TlkError> failed(std::string detail) {
    return std::unexpected(TlkError{std::move(detail)});
}

// The system's reason alone does not say which table it is about: "Dialog.tlk in <folder>: ".
std::unexpected<TlkError> systemFailure(const std::filesystem::path& path, std::error_code ec) {
    // These two errors get their whole wording from describeFailure; the others are given the file
    // name and folder below.
    if (ec == notRegularFileError() || ec == readOnlyError())
        return failed(describeFailure(path, ec));
    return failed(shownPath(path.filename()) + " in " + shownPath(path.parent_path()) + ": " +
                  ec.message());
}

TlkResultOf<Table> openTable(FileSystem& fs, const std::filesystem::path& path) {
    // A renaming save killed among its renames is finished (or undone) before the table is
    // read, and what a killed run left beside the table goes.
    const std::filesystem::path folder = path.parent_path();
    // The table itself is named as a file to keep, so the clean-up leaves it alone.
    const std::array keep = {path};
    // A bare file name has an empty parent path, which stands for the current folder and has to be
    // spelled "." here.
    removeStaleTemporaries(fs, folder.empty() ? std::filesystem::path(".") : folder, keep);
    auto opened = openForReading(fs, path);
    if (!opened)
        return systemFailure(path, opened.error());
    Table table{std::move(opened->file), opened->length, {}};
    if (auto read = readPaddedAt(fs, table.file.handle(), 0, table.header); !read)
        return systemFailure(path, read.error());
    // The length is compared as well, because the header buffer is larger than a very short file
    // can fill. Only the eight signature bytes are required at this point; whether the entries and
    // texts are all there is checked when they are used.
    if (std::string_view(table.header.data(), kTlkSignature.size()) != kTlkSignature ||
        table.length < kTlkSignature.size())
        return failed(shownPath(path) + " is not a dialog table: it does not begin with \"" +
                      std::string(kTlkSignature) + "\"");
    return table;
}

// Wording for a table that ends too early to be read; cannotTake below is its counterpart for a
// table that can be read but not extended.
std::string cutShort(const std::filesystem::path& path, std::string_view why) {
    return shownPath(path) + " is cut short: " + std::string(why);
}

std::string cannotTake(const std::filesystem::path& path, std::string_view why) {
    return shownPath(path) + " cannot take new texts: " + std::string(why);
}

// What an append relies on: the data area follows the entries, the file holds both areas,
// and every entry's text lies inside the data area.
TlkResultOf<void> checkAppendable(FileSystem& fs, const Table& table,
                                  const std::filesystem::path& path, std::uint64_t added) {
    // Widened to 64 bits, so that the products and sums below cannot wrap: a damaged count of
    // 4294967295 gives a large number that fails a check, not a small one that passes.
    const std::uint64_t count = table.count();
    const std::uint64_t dataOffset = table.dataOffset();
    const std::uint64_t entriesEnd = kHeaderSize + kEntrySize * count;
    // An append copies the old entries, puts the new ones right behind them and then copies
    // everything from the data offset on. A gap or an overlap between the two areas would be lost
    // or doubled by that. With 2 entries the data area has to start at 18 + 26 * 2 = 70.
    if (dataOffset != entriesEnd)
        return failed(cannotTake(path, "its data area starts at " + std::to_string(dataOffset) +
                                           " instead of " + std::to_string(entriesEnd) +
                                           ", behind its " + std::to_string(count) + " entries"));
    // This has to hold before the subtraction below, and before those in prepareOn and copyTexts,
    // which are unsigned and would wrap to a huge length.
    if (table.length < dataOffset)
        return failed(cannotTake(path, "the file ends at " + std::to_string(table.length) +
                                           ", inside its " + std::to_string(count) + " entries"));
    // Two limits: the new references must stay below the one that stands for no text, and the new
    // data offset must fit the header's 32 bits. At 26 bytes an entry the second is reached first,
    // at some 165 million entries.
    if (count + added >= kNoTextReference ||
        entriesEnd + kEntrySize * added > std::numeric_limits<std::uint32_t>::max())
        return failed(cannotTake(path, "it holds too many entries"));

    const std::uint64_t dataLength = table.length - dataOffset;
    // Rounded down to whole entries, so that no entry is split between two blocks.
    constexpr std::uint64_t kEntriesPerBlock = kCopyBlockSize / kEntrySize;
    std::vector<char> block(kEntriesPerBlock * kEntrySize);
    for (std::uint64_t first = 0; first < count; first += kEntriesPerBlock) {
        const std::uint64_t entries = std::min(kEntriesPerBlock, count - first);
        // The last block is usually shorter: only the entries that are left are read and checked.
        const auto bytes = std::span(block).first(static_cast<std::size_t>(entries * kEntrySize));
        if (auto read =
                readPaddedAt(fs, table.file.handle(), kHeaderSize + kEntrySize * first, bytes);
            !read)
            return systemFailure(path, read.error());
        for (std::uint64_t i = 0; i < entries; ++i) {
            const auto at = static_cast<std::size_t>(kEntrySize * i + kEntryTextOffsetAt);
            // One operand is widened first, so the sum of two large 32-bit numbers does not wrap
            // and pass. A text may end exactly at the end of the data area, hence the strict
            // comparison below.
            const std::uint64_t end = std::uint64_t{readU32(bytes, at)} + readU32(bytes, at + 4);
            if (end > dataLength)
                return failed(cannotTake(path, "the text of its entry " +
                                                   std::to_string(first + i) +
                                                   " ends past the end of the file"));
        }
    }
    return {};
}

TlkResultOf<std::string> readText(FileSystem& fs, const Table& table,
                                  const std::filesystem::path& path, std::uint32_t reference,
                                  TextEncoding encoding) {
    // Tested before the count: this is the largest 32-bit number, so the next check would catch it
    // in every table and answer "<Invalid Reference>" instead of "<No Text>".
    if (reference == kNoTextReference)
        return std::string(kNoText);
    // A reference out of range is answered with a text, not an error, so one bad reference does
    // not spoil the others asked for in the same call.
    if (reference >= table.count())
        return std::string(kInvalidReference);
    std::array<char, 8> place{};
    // Where the entry's offset and length stand in the file: for reference 2 that is 18 + 26 * 2 +
    // 18 = 88, and the eight bytes read are 88 to 95.
    const std::uint64_t entry = kHeaderSize + kEntrySize * reference + kEntryTextOffsetAt;
    // A table cut short (a copy broken off, a full disk) is told, never read as empty names.
    if (entry + place.size() > table.length)
        return failed(cutShort(path, "its entry " + std::to_string(reference) +
                                         " lies past the end of the file"));
    if (auto read = readPaddedAt(fs, table.file.handle(), entry, place); !read)
        return systemFailure(path, read.error());
    // Reading takes the data offset as the header states it; only an append insists that it
    // follows the entries directly.
    const std::uint64_t start = std::uint64_t{table.dataOffset()} + readU32(place, 0);
    const std::uint64_t length = readU32(place, 4);
    // Checked before the string is made, so a damaged length cannot ask for more memory than the
    // file has bytes.
    if (start + length > table.length)
        return failed(cutShort(path, "the text of its entry " + std::to_string(reference) +
                                         " ends past the end of the file"));
    std::string bytes(static_cast<std::size_t>(length), '\0');
    auto got = fs.readAt(table.file.handle(), start, bytes);
    if (!got)
        return systemFailure(path, got.error());
    // The range lay inside the file when it was opened, so a short read means that the file has
    // shrunk since then.
    if (*got != bytes.size())
        return failed(shownPath(path) + " became shorter while it was being read");
    return decodeText(bytes, encoding);
}

// Copies `length` bytes of the table from `offset` through the buffer.
// Copies the entries in the kernel where the file system can: the check has read them once,
// and in the new table they stand where they stood, so the copy is of whole pages.
TlkResultOf<void> copyEntries(const Table& table, const std::filesystem::path& path,
                              SafeReplacement& out) {
    // The replacement must hold exactly the new header so far: the old entries then land at byte
    // 18 again and keep their references.
    const std::uint64_t length = kEntrySize * std::uint64_t{table.count()};
    auto copied = out.copyFrom(table.file.handle(), kHeaderSize, length);
    if (!copied)
        return systemFailure(path, copied.error());
    // Fewer bytes than asked for would shift everything written afterwards, so a short copy ends
    // the append.
    if (*copied != length)
        return failed(shownPath(path) + " became shorter while it was being copied");
    return {};
}

// The buffer through which the texts are streamed: large, so a big table takes few calls.
constexpr std::size_t kTextsBlockSize = std::size_t{1} << 20;

// Copies the texts through the buffer, each write ending at a whole block of the new table:
// they stand behind the new entries, off their pages in the old table, and a copy in the
// kernel of pages that straddle others takes half as long again.
TlkResultOf<void> copyTexts(FileSystem& fs, const Table& table, const std::filesystem::path& path,
                            SafeReplacement& out) {
    const std::uint64_t offset = table.dataOffset();
    const std::uint64_t length = table.length - offset;
    // No larger than the data area itself: 300 bytes of texts get a buffer of 300 bytes, anything
    // above 1 MiB is passed through in pieces.
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, kTextsBlockSize)));
    auto copied = copyInto(fs, table.file.handle(), offset, length, buffer, out);
    if (!copied)
        return systemFailure(path, copied.error());
    if (*copied != length)
        return failed(shownPath(path) + " became shorter while it was being copied");
    return {};
}

// Encoding comes before any offset is worked out, because entries count bytes in the table's
// encoding: "é" is two bytes in UTF-8 but one in Windows-1252.
std::vector<std::string> encodedTexts(std::span<const std::string> utf8Texts,
                                      TextEncoding encoding) {
    std::vector<std::string> texts;
    for (const std::string& text : utf8Texts)
        texts.push_back(encodeText(text, encoding));
    return texts;
}

std::string entriesText(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// Why tables that must take the same texts under the same references cannot take them.
std::string notInStep(const std::filesystem::path& first, std::uint64_t firstCount,
                      const std::filesystem::path& other, std::uint64_t otherCount) {
    return cannotTake(first, "it holds " + entriesText(firstCount) + " and " + shownPath(other) +
                                 " holds " + std::to_string(otherCount) +
                                 ", and the two tables must hold the same number");
}

// Writes the extended table beside the open one, whose texts are already encoded.
TlkResultOf<PreparedAppend> prepareOn(FileSystem& fs, Table& table,
                                      const std::filesystem::path& tlkPath,
                                      std::span<const std::string> texts,
                                      std::span<const std::filesystem::path> reads) {
    // Must come first: the arithmetic and the copying below rely on what it has checked.
    if (auto appendable = checkAppendable(fs, table, tlkPath, texts.size()); !appendable)
        return std::unexpected(appendable.error());
    const std::uint64_t count = table.count();
    const std::uint64_t dataOffset = table.dataOffset();
    std::uint64_t textEnd = table.length - dataOffset; // the data area's length
    std::uint64_t added = 0;
    for (const std::string& text : texts)
        added += text.size();
    // Offsets and lengths are stored in 32 bits. Checking the final length once, before anything
    // is written, makes the narrowing of each offset and size below lossless.
    if (textEnd + added > std::numeric_limits<std::uint32_t>::max())
        return failed(cannotTake(tlkPath, "its data area would pass 4 GiB"));

    // The new table is written strictly front to back: header, old entries, new entries, old
    // texts, new texts. The header can go first because both of its changed numbers are already
    // known.
    auto out = SafeReplacement::begin(fs, tlkPath, {}, reads);
    if (!out)
        return systemFailure(tlkPath, out.error());

    std::array<char, kHeaderSize> header = table.header;
    writeNumber(header, kCountAt, 4, static_cast<std::int64_t>(count + texts.size()));
    writeNumber(header, kDataOffsetAt, 4,
                static_cast<std::int64_t>(dataOffset + kEntrySize * texts.size()));
    if (auto written = out->write(header); !written)
        return systemFailure(tlkPath, written.error());

    if (auto copied = copyEntries(table, tlkPath, *out); !copied)
        return std::unexpected(copied.error());

    // The new entries start zeroed, and only the flags, the offset and the length are filled in.
    // Example: a table of 2 entries, data offset 70 and length 100 has 30 bytes of texts. Adding
    // texts of 5 and 7 bytes gives entries with offsets 30 and 35, references 2 and 3, and a new
    // data offset of 70 + 52 = 122.
    std::vector<char> entries(kEntrySize * texts.size(), '\0');
    std::vector<std::uint32_t> references;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t at = kEntrySize * i;
        writeNumber(entries, at, 2, kEntryFlags);
        writeNumber(entries, at + kEntryTextOffsetAt, 4, static_cast<std::int64_t>(textEnd));
        writeNumber(entries, at + kEntryTextOffsetAt + 4, 4,
                    static_cast<std::int64_t>(texts[i].size()));
        // Moved on only after the offset is stored, so each text starts where the one before it
        // ends. An empty text adds nothing and shares its offset with the next one.
        textEnd += texts[i].size();
        references.push_back(static_cast<std::uint32_t>(count + i));
    }
    if (auto written = out->write(entries); !written)
        return systemFailure(tlkPath, written.error());

    if (auto copied = copyTexts(fs, table, tlkPath, *out); !copied)
        return std::unexpected(copied.error());
    // Same order as the entries above, directly behind the old texts; the offsets already stored
    // depend on it.
    for (const std::string& text : texts)
        if (auto written = out->write(text); !written)
            return systemFailure(tlkPath, written.error());

    // The old table is closed before the new one takes its name.
    if (auto closed = table.file.close(); !closed)
        return systemFailure(tlkPath, closed.error());
    if (auto finished = out->finish(); !finished)
        return systemFailure(tlkPath, finished.error());
    // The references hold only once the replacement is committed; until then the table under the
    // old name does not contain them.
    return PreparedAppend{std::move(references), std::move(*out)};
}

} // namespace

// The full stop is added here, so a detail is written without one. Lead and detail are parted by a
// carriage return, not a line feed.
std::string TlkError::boxText() const {
    return std::string(kTlkErrorLead) + "\r" + detail + ".";
}

// Opens the table once for all references. The answer is all or nothing: the first read that fails
// drops the texts gathered so far. An empty list still opens and checks the table.
TlkResultOf<std::vector<std::string>> readTexts(const std::filesystem::path& tlkPath,
                                                std::span<const std::uint32_t> references,
                                                FileSystem& fs, TextEncoding encoding) {
    auto table = openTable(fs, tlkPath);
    if (!table)
        return std::unexpected(table.error());
    std::vector<std::string> texts;
    for (const std::uint32_t reference : references) {
        auto text = readText(fs, *table, tlkPath, reference, encoding);
        if (!text)
            return std::unexpected(text.error());
        texts.push_back(std::move(*text));
    }
    if (auto closed = table->file.close(); !closed)
        return systemFailure(tlkPath, closed.error());
    return texts;
}

TlkResultOf<PreparedAppend> prepareAppend(const std::filesystem::path& tlkPath,
                                          std::span<const std::string> utf8Texts, FileSystem& fs,
                                          std::span<const std::filesystem::path> reads,
                                          TextEncoding encoding) {
    auto table = openTable(fs, tlkPath);
    if (!table)
        return std::unexpected(table.error());
    // The encoded texts are a temporary that lives until prepareOn returns; the result keeps
    // references and the replacement, not the texts.
    return prepareOn(fs, *table, tlkPath, encodedTexts(utf8Texts, encoding), reads);
}

TlkResultOf<std::vector<PreparedAppend>>
prepareAppendInStep(std::span<const std::filesystem::path> tlkPaths,
                    std::span<const std::string> utf8Texts, FileSystem& fs,
                    std::span<const std::filesystem::path> reads, TextEncoding encoding) {
    std::vector<Table> tables;
    tables.reserve(tlkPaths.size());
    for (const std::filesystem::path& path : tlkPaths) {
        auto table = openTable(fs, path);
        if (!table)
            return std::unexpected(table.error());
        // Every table is looked at before the first is written.
        if (auto readOnly = fs.isReadOnly(replacedFileOf(path)); readOnly && *readOnly)
            return systemFailure(path, readOnlyError());
        // Comparing with the first table is enough, as all before this one matched it. Equal
        // counts are what makes the references equal, since new ones are numbered from the old
        // count.
        if (!tables.empty() && table->count() != tables.front().count())
            return failed(
                notInStep(tlkPaths.front(), tables.front().count(), path, table->count()));
        tables.push_back(std::move(*table));
    }
    // No table's leftover temporary file may pass for one of the others.
    std::vector<std::filesystem::path> kept(reads.begin(), reads.end());
    kept.insert(kept.end(), tlkPaths.begin(), tlkPaths.end());
    const std::vector<std::string> texts = encodedTexts(utf8Texts, encoding);
    std::vector<PreparedAppend> prepared;
    prepared.reserve(tables.size());
    // Each table is written in full but none is committed here. If a later one fails, the appends
    // already prepared are dropped with the vector and the caller gets only the error.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        auto append = prepareOn(fs, tables[i], tlkPaths[i], texts, kept);
        if (!append)
            return std::unexpected(append.error());
        prepared.push_back(std::move(*append));
    }
    return prepared;
}

TlkResultOf<std::vector<std::uint32_t>> appendTexts(const std::filesystem::path& tlkPath,
                                                    std::span<const std::string> texts,
                                                    FileSystem& fs, TextEncoding encoding) {
    auto prepared = prepareAppend(tlkPath, texts, fs, {}, encoding);
    if (!prepared)
        return std::unexpected(prepared.error());
    // The references are handed out only after the commit has succeeded, so a caller never stores
    // numbers for texts that did not reach the table.
    if (auto committed = prepared->table.commit(); !committed)
        return systemFailure(tlkPath, committed.error());
    return std::move(prepared->references);
}

// Earlier results are emptied, so a caller cannot take them for the outcome of the call that
// failed. The request is left as it was.
void DialogTlk::noteFailure(const TlkError& error) {
    TlkFailed = true;
    TlkResult.clear();
    TlkErrorText = error.boxText();
}

} // namespace tavrin
