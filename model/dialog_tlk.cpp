#include "model/dialog_tlk.h"

#include "model/byte_access.h"
#include "model/text_codec.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace tavrin {
namespace {

constexpr std::uint64_t kHeaderSize = 18;
constexpr std::uint64_t kEntrySize = 26;
constexpr std::size_t kCountAt = 10;
constexpr std::size_t kDataOffsetAt = 14;
constexpr std::uint64_t kEntryTextOffsetAt = 18;
constexpr std::uint64_t kEntryFlags = 3;

struct Table {
    OpenFile file;
    std::uint64_t length;
    std::array<char, kHeaderSize> header;
    std::uint32_t count() const { return readU32(header, kCountAt); }
    std::uint32_t dataOffset() const { return readU32(header, kDataOffsetAt); }
};

struct Failure {
    std::string detail;
};

Failure systemFailure(std::error_code ec) {
    return {ec.message()};
}

std::expected<Table, Failure> openTable(FileSystem& fs, const std::filesystem::path& path) {
    auto opened = openForReading(fs, path);
    if (!opened)
        return std::unexpected(systemFailure(opened.error()));
    Table table{std::move(opened->file), opened->length, {}};
    if (auto read = readPaddedAt(fs, table.file.handle(), 0, table.header); !read)
        return std::unexpected(systemFailure(read.error()));
    return table;
}

// The two things an append relies on: the data area follows the entries, and the file holds
// both areas.
std::optional<Failure> checkAppendable(const Table& table, std::uint64_t added) {
    const std::uint64_t count = table.count();
    const std::uint64_t dataOffset = table.dataOffset();
    const std::uint64_t entriesEnd = kHeaderSize + kEntrySize * count;
    if (dataOffset != entriesEnd)
        return Failure{"Dialog.tlk cannot take new texts: its data area starts at " +
                       std::to_string(dataOffset) + " instead of " + std::to_string(entriesEnd) +
                       ", behind its " + std::to_string(count) + " entries"};
    if (table.length < dataOffset)
        return Failure{"Dialog.tlk cannot take new texts: the file ends at " +
                       std::to_string(table.length) + ", inside its " + std::to_string(count) +
                       " entries"};
    if (count + added >= kNoTextReference ||
        entriesEnd + kEntrySize * added > std::numeric_limits<std::uint32_t>::max())
        return Failure{"Dialog.tlk cannot take new texts: it holds too many entries"};
    return std::nullopt;
}

// The leading decimal number of the text; text that does not begin with one counts as 0.
std::int64_t referenceOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<std::int64_t>::max();
    return ec == std::errc{} ? value : 0;
}

std::expected<std::string, Failure> readText(FileSystem& fs, const Table& table,
                                             std::int64_t reference, TextEncoding encoding) {
    if (reference == kNoTextReference)
        return std::string(kNoText);
    if (reference < 0 || reference >= table.count())
        return std::string(kInvalidReference);
    std::array<char, 8> place{};
    const std::uint64_t entry =
        kHeaderSize + kEntrySize * static_cast<std::uint64_t>(reference) + kEntryTextOffsetAt;
    if (auto read = readPaddedAt(fs, table.file.handle(), entry, place); !read)
        return std::unexpected(systemFailure(read.error()));
    const std::uint64_t start = std::uint64_t{table.dataOffset()} + readU32(place, 0);
    const std::uint64_t length = readU32(place, 4);
    // A text running past the end of the file gives the bytes that are there.
    const std::uint64_t present = start < table.length ? std::min(length, table.length - start) : 0;
    std::string bytes(static_cast<std::size_t>(present), '\0');
    auto got = fs.readAt(table.file.handle(), start, bytes);
    if (!got)
        return std::unexpected(systemFailure(got.error()));
    bytes.resize(*got);
    return decodeText(bytes, encoding);
}

// Copies `length` bytes of the table from `offset` through the buffer.
std::optional<Failure> copyRange(FileSystem& fs, const Table& table, std::uint64_t offset,
                                 std::uint64_t length, std::span<char> buffer,
                                 SafeReplacement& out) {
    auto copied = copyInto(fs, table.file.handle(), offset, length, buffer, out);
    if (!copied)
        return systemFailure(copied.error());
    if (*copied != length)
        return Failure{"Dialog.tlk became shorter while it was being copied"};
    return std::nullopt;
}

std::optional<Failure> append(FileSystem& fs, Table& table, const std::vector<std::string>& texts,
                              const std::filesystem::path& tlkPath) {
    const std::uint64_t count = table.count();
    const std::uint64_t dataOffset = table.dataOffset();
    if (auto refused = checkAppendable(table, texts.size()))
        return refused;
    std::uint64_t textEnd = table.length - dataOffset; // the data area's length
    std::uint64_t added = 0;
    for (const std::string& text : texts)
        added += text.size();
    if (textEnd + added > std::numeric_limits<std::uint32_t>::max())
        return Failure{"Dialog.tlk cannot take new texts: its data area would pass 4 GiB"};

    auto out = SafeReplacement::begin(fs, tlkPath, tlkTemporaryPath(tlkPath));
    if (!out)
        return systemFailure(out.error());

    std::array<char, kHeaderSize> header = table.header;
    writeNumber(header, kCountAt, 4, static_cast<std::int64_t>(count + texts.size()));
    writeNumber(header, kDataOffsetAt, 4,
                static_cast<std::int64_t>(dataOffset + kEntrySize * texts.size()));
    if (auto written = out->write(header); !written)
        return systemFailure(written.error());

    std::vector<char> buffer(kCopyBlockSize);
    if (auto failed = copyRange(fs, table, kHeaderSize, kEntrySize * count, buffer, *out))
        return failed;

    std::vector<char> entries(kEntrySize * texts.size(), '\0');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t at = kEntrySize * i;
        writeNumber(entries, at, 2, kEntryFlags);
        writeNumber(entries, at + kEntryTextOffsetAt, 4, static_cast<std::int64_t>(textEnd));
        writeNumber(entries, at + kEntryTextOffsetAt + 4, 4,
                    static_cast<std::int64_t>(texts[i].size()));
        textEnd += texts[i].size();
    }
    if (auto written = out->write(entries); !written)
        return systemFailure(written.error());

    if (auto failed = copyRange(fs, table, dataOffset, table.length - dataOffset, buffer, *out))
        return failed;
    for (const std::string& text : texts)
        if (auto written = out->write(text); !written)
            return systemFailure(written.error());

    // The old table is closed before the new one takes its name.
    if (auto closed = table.file.close(); !closed)
        return systemFailure(closed.error());
    if (auto committed = out->commit(); !committed)
        return systemFailure(committed.error());
    return std::nullopt;
}

} // namespace

std::filesystem::path tlkTemporaryPath(const std::filesystem::path& tlkPath) {
    std::string text = tlkPath.string();
    text.resize(text.size() >= 3 ? text.size() - 3 : 0);
    return text + "iee";
}

void DialogTlk::fail(std::string_view detail) {
    TlkFailed = true;
    TlkResult.clear();
    TlkErrorText = std::string(kTlkErrorLead) + "\r" + std::string(detail) + ".";
}

void DialogTlk::ReadOrWriteReferences(std::string_view Choice, int Count,
                                      const std::filesystem::path& TlkPath, FileSystem& fs) {
    TlkFailed = false;
    TlkErrorText.clear();
    auto table = openTable(fs, TlkPath);
    if (!table)
        return fail(table.error().detail);
    if (Choice != "Read" && Choice != "Write")
        return fail(kTlkChoiceNotRecognized);
    if (Count < 0 || static_cast<std::size_t>(Count) > TlkRequest.size())
        return fail("the request holds fewer elements than its count");
    const auto requests = std::span(TlkRequest).first(static_cast<std::size_t>(Count));

    std::vector<std::string> results;
    if (Choice == "Read") {
        for (const std::string& request : requests) {
            auto text = readText(fs, *table, referenceOf(request), TlkEncoding);
            if (!text)
                return fail(text.error().detail);
            results.push_back(std::move(*text));
        }
        if (auto closed = table->file.close(); !closed)
            return fail(systemFailure(closed.error()).detail);
    } else {
        std::vector<std::string> texts;
        for (const std::string& request : requests)
            texts.push_back(encodeText(request, TlkEncoding));
        if (auto failed = append(fs, *table, texts, TlkPath))
            return fail(failed->detail);
        for (std::size_t i = 0; i < requests.size(); ++i)
            results.push_back(std::to_string(std::uint64_t{table->count()} + i));
    }
    TlkResult = std::move(results);
}

std::optional<std::uint32_t> DialogTlk::NextReference(const std::filesystem::path& TlkPath,
                                                      FileSystem& fs) {
    TlkFailed = false;
    TlkErrorText.clear();
    auto table = openTable(fs, TlkPath);
    if (!table) {
        fail(table.error().detail);
        return std::nullopt;
    }
    if (auto refused = checkAppendable(*table, 0)) {
        fail(refused->detail);
        return std::nullopt;
    }
    if (auto closed = table->file.close(); !closed) {
        fail(systemFailure(closed.error()).detail);
        return std::nullopt;
    }
    return table->count();
}

} // namespace tavrin
