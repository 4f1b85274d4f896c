/*
 * Wraps a saved creature file in a package: a fixed header, the file's bytes, then the name two
 * times. The header comes first and holds the offsets of all that follows, so the file's length
 * and the encoded name must be known before anything is written, and the copy must deliver just
 * that length. The output goes through a SafeReplacement that is committed as the last step, after
 * every write has succeeded.
 */
#include "model/rvh_export.h"
#include "model/ascii_case.h"
#include "model/path_text.h"

#include "model/byte_access.h"
#include "model/text_codec.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

namespace tavrin {
namespace {

constexpr std::uint64_t kHeaderSize = 53;
constexpr std::size_t kTitleAt = 40;
constexpr std::size_t kTitleLength = 12;
constexpr std::string_view kSuffix = "-c.rvh";

std::array<char, kHeaderSize> headerFor(std::uint64_t fileLength, std::uint64_t nameLength,
                                        std::string_view title) {
    std::array<char, kHeaderSize> header{};
    const auto put = [&](std::size_t at, int width, std::uint64_t value) {
        writeNumber(header, at, width, static_cast<std::int64_t>(value));
    };
    // With a file of 1000 bytes and a name of 5, the two names are at 1053 and 1058 and the total
    // is 1063. Bytes of the header that are not set here stay zero.
    const std::uint64_t total = kHeaderSize + fileLength + 2 * nameLength;
    put(0, 2, kHeaderSize);
    put(4, 4, fileLength);
    put(8, 4, kHeaderSize + fileLength);
    put(12, 4, nameLength);
    put(16, 4, kHeaderSize + fileLength + nameLength);
    put(20, 4, nameLength);
    put(24, 4, total);
    put(32, 4, total);
    // A longer title is cut, since its 12 bytes end right before the byte at 52.
    std::ranges::copy(title.substr(0, kTitleLength), header.begin() + kTitleAt);
    header[52] = 1;
    return header;
}

} // namespace

std::filesystem::path rvhPackagePath(const std::filesystem::path& chosen) {
    const std::string name = utf8Of(chosen.filename());
    if (!chosen.has_extension())
        return chosen.parent_path() / pathFromUtf8(name + std::string(kSuffix));
    // The last four bytes count as the extension: "Hero.chr" keeps "Hero" and becomes
    // "Hero-c.rvh", while "Hero-c.rvh" keeps "Hero-c" and is returned as chosen.
    const std::size_t keep = name.size() >= 4 ? name.size() - 4 : 0;
    if (endsWithIgnoringAsciiCase(std::string_view(name).substr(0, keep), "-c"))
        return chosen;
    return chosen.parent_path() / pathFromUtf8(name.substr(0, keep) + std::string(kSuffix));
}

std::expected<void, FileFailure> exportRvh(const std::filesystem::path& savedFile,
                                           std::string_view currentTitle, std::string_view name,
                                           const std::filesystem::path& package, FileSystem& fs) {
    const auto failed = [](std::error_code error, const std::filesystem::path& file) {
        return std::unexpected(FileFailure{error, file});
    };
    auto source = openForReading(fs, savedFile);
    if (!source)
        return failed(source.error(), savedFile);
    const std::uint64_t length = source->length;
    // The header needs the length after encoding, which can differ from that of `name`: an "é" is
    // two bytes in UTF-8 and one in Windows-1252.
    const std::string storedName = toWindows1252(name);
    // The header's lengths and offsets are four bytes wide, so the whole package has to stay
    // within 32 bits.
    if (kHeaderSize + length + 2 * storedName.size() > std::numeric_limits<std::uint32_t>::max())
        return failed(std::make_error_code(std::errc::file_too_large), savedFile);

    const std::array reads = {savedFile};
    auto out = SafeReplacement::begin(fs, package, {}, reads);
    if (!out)
        return failed(out.error(), package);
    if (auto wrote = out->write(headerFor(length, storedName.size(), toWindows1252(currentTitle)));
        !wrote)
        return failed(wrote.error(), package);
    std::vector<char> buffer(kCopyBlockSize);
    auto copied = copyInto(fs, source->file.handle(), 0, length, buffer, *out);
    if (!copied)
        return failed(copied.error(), package);
    // The header already written relies on `length`; with fewer bytes copied, the names would not
    // be where it says.
    if (*copied != length)
        return failed(std::make_error_code(std::errc::io_error), savedFile);
    if (auto closed = source->file.close(); !closed)
        return failed(closed.error(), savedFile);
    // One copy for each of the two name offsets in the header.
    for (int copy = 0; copy < 2; ++copy)
        if (auto wrote = out->write(storedName); !wrote)
            return failed(wrote.error(), package);
    if (auto committed = out->commit(); !committed)
        return failed(committed.error(), package);
    return {};
}

} // namespace tavrin
