/*
 * Reads single files out of a BIFF archive, whether it is plain, packed in blocks or packed as one
 * stream. open tells the packing from the signature and fills in the lengths, and the block list
 * where there is one, before readTable loads the entry table. From there on, readTable and read
 * work in unpacked offsets, which readUnpacked turns into file reads through readFile. Data that
 * ends early comes back as fewer bytes from the lower levels, and the callers compare sizes and
 * word the error.
 */
#include "model/biff_archive.h"

#include "model/byte_access.h"
#include "model/path_text.h"
#include "model/zlib_data.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavrin {

namespace {

constexpr std::size_t kEntrySize = 16;
// A BIFC block is 8192 bytes in the game's files; far bigger ones are taken as damage.
constexpr std::uint32_t kMostBlockBytes = 1024 * 1024;
constexpr std::size_t kStreamPiece = 65536;

} // namespace

BiffArchive::BiffArchive(BiffArchive&&) noexcept = default;
BiffArchive& BiffArchive::operator=(BiffArchive&&) noexcept = default;
BiffArchive::~BiffArchive() = default;

std::string BiffArchive::failure(const std::string& what) const {
    return utf8Of(path_.filename()) + " " + what;
}

std::expected<BiffArchive, std::string> BiffArchive::open(FileSystem& fs,
                                                          const std::filesystem::path& file) {
    BiffArchive archive;
    archive.fs_ = &fs;
    archive.path_ = file;
    auto opened = openForReading(fs, file);
    if (!opened)
        return std::unexpected(describeFailure(file, opened.error()));
    archive.fileLength_ = opened->length;
    archive.file_ = std::make_unique<OpenFile>(std::move(opened->file));

    // A shorter file gives a shorter header, so the packed forms check for 12 bytes before reading
    // a length at 8; for a plain file readTable checks the header itself.
    auto header = archive.readFile(0, 24);
    if (!header)
        return std::unexpected(header.error());
    const std::string_view signature = std::string_view(*header).substr(0, 8);
    if (signature == std::string_view("BIFFV1  ", 8)) {
        archive.packing_ = Packing::Plain;
        archive.unpackedLength_ = archive.fileLength_;
    } else if (signature == std::string_view("BIFCV1.0", 8) && header->size() >= 12) {
        archive.packing_ = Packing::Blocks;
        archive.unpackedLength_ = readU32(*header, 8);
        if (auto scanned = archive.scanBlocks(); !scanned)
            return std::unexpected(scanned.error());
    } else if (signature == std::string_view("BIF V1.0", 8) && header->size() >= 12) {
        archive.packing_ = Packing::Stream;
        // A name of this length stands before the two lengths: with 10 bytes, the lengths are at
        // 22 and the stream at 30. The 64-bit sums keep a large value from wrapping.
        const std::uint64_t nameLength = readU32(*header, 8);
        auto lengths = archive.readFile(12 + nameLength, 8);
        if (!lengths)
            return std::unexpected(lengths.error());
        if (lengths->size() < 8)
            return std::unexpected(archive.failure("is cut short in its header"));
        archive.unpackedLength_ = readU32(*lengths, 0);
        archive.streamLength_ = readU32(*lengths, 4);
        archive.streamAt_ = 12 + nameLength + 8;
    } else {
        return std::unexpected(archive.failure("is not a BIFF V1, BIFC V1.0 or BIF V1.0 file"));
    }
    // Must come last: readTable reads through readUnpacked, which needs the packing, lengths and
    // blocks set above.
    if (auto table = archive.readTable(); !table)
        return std::unexpected(table.error());
    return archive;
}

std::expected<std::string, std::string> BiffArchive::readFile(std::uint64_t offset,
                                                              std::uint64_t count) {
    // Asking past the end is no error: in a file of 100 bytes, 24 bytes at 90 give 10, and an
    // offset of 100 or more gives an empty string. Callers must look at the size they get.
    if (offset >= fileLength_)
        return std::string();
    const std::uint64_t held = std::min(count, fileLength_ - offset);
    std::string bytes(static_cast<std::size_t>(held), '\0');
    auto got = fs_->readAt(file_->handle(), offset, bytes);
    if (!got)
        return std::unexpected(describeFailure(path_, got.error()));
    // readAt may deliver less than the buffer holds; the zeros left over must not pass as data.
    bytes.resize(*got);
    return bytes;
}

std::expected<void, std::string> BiffArchive::scanBlocks() {
    // Blocks start after the 12-byte header. Only the two sizes of each are read and its data is
    // skipped, so the scan unpacks nothing; the running total gives each block its place in the
    // unpacked BIFF.
    std::uint64_t at = 12;
    std::uint64_t unpacked = 0;
    while (unpacked < unpackedLength_ && at + 8 <= fileLength_) {
        auto sizes = readFile(at, 8);
        if (!sizes)
            return std::unexpected(sizes.error());
        Block block;
        block.unpackedStart = unpacked;
        block.unpackedSize = readU32(*sizes, 0);
        block.dataSize = readU32(*sizes, 4);
        block.dataAt = at + 8;
        if (block.unpackedSize == 0 || block.unpackedSize > kMostBlockBytes ||
            block.dataAt + block.dataSize > fileLength_)
            break; // the blocks before it are still read
        // Only blocks of non-zero size get here, so unpackedStart rises strictly, which the binary
        // search in readUnpacked needs.
        blocks_.push_back(block);
        unpacked += block.unpackedSize;
        at = block.dataAt + block.dataSize;
    }
    // What the blocks hold is what can be read of the BIFF.
    unpackedLength_ = std::min(unpackedLength_, unpacked);
    return {};
}

std::expected<std::string, std::string> BiffArchive::readUnpacked(std::uint64_t offset,
                                                                  std::uint64_t count) {
    if (offset >= unpackedLength_)
        return std::string();
    // Cut to what exists, so that offset + count below cannot wrap.
    count = std::min(count, unpackedLength_ - offset);
    if (packing_ == Packing::Plain)
        return readFile(offset, count);

    std::string out;
    // A length the header claims is room to fill, not a promise: what unpacks is appended.
    out.reserve(static_cast<std::size_t>(std::min(count, kMostUnpackedBytes)));
    const std::uint64_t end = offset + count;
    // Takes the part of unpacked bytes starting at `start` that falls within [offset, end).
    auto take = [&](std::uint64_t start, std::span<const char> bytes) {
        // For offset 100 and end 150, a piece of 40 bytes starting at 80 gives 100 and 120: its
        // first 20 bytes are skipped and the other 20 kept. A piece wholly outside the range adds
        // nothing.
        const std::uint64_t from = std::max(start, offset);
        const std::uint64_t to = std::min(start + bytes.size(), end);
        if (from < to)
            out.append(bytes.data() + (from - start), static_cast<std::size_t>(to - from));
    };

    if (packing_ == Packing::Blocks) {
        // upper_bound gives the first block that starts after offset, so the one before it is
        // where reading begins: with starts 0, 8192 and 16384, offset 9000 finds 16384 and steps
        // back to 8192.
        auto block = std::ranges::upper_bound(blocks_, offset, {}, &Block::unpackedStart);
        if (block != blocks_.begin())
            --block;
        for (; block != blocks_.end() && block->unpackedStart < end; ++block) {
            auto data = readFile(block->dataAt, block->dataSize);
            if (!data)
                return std::unexpected(data.error());
            auto bytes = inflateExactly(*data, block->unpackedSize);
            if (!bytes)
                return std::unexpected(failure("has a damaged block: " + bytes.error()));
            take(block->unpackedStart, *bytes);
        }
        return out;
    }

    // A stream cannot be entered in the middle, so each call unpacks from its start; take drops
    // what lies before offset, and the loop stops once end is reached. A file late in the archive
    // therefore costs the unpacking of what comes before it.
    InflateStream stream;
    std::uint64_t unpacked = 0;
    std::uint64_t at = streamAt_;
    const std::uint64_t streamEnd = std::min(fileLength_, streamAt_ + streamLength_);
    while (unpacked < end && !stream.done() && at < streamEnd) {
        auto piece = readFile(at, std::min<std::uint64_t>(kStreamPiece, streamEnd - at));
        if (!piece)
            return std::unexpected(piece.error());
        // Without new bytes the position would not advance and the loop would not end.
        if (piece->empty())
            break;
        at += piece->size();
        const bool fed = stream.feed(*piece, [&](std::span<const char> bytes) {
            // unpacked is still the start of these bytes here, so it may grow only after take.
            take(unpacked, bytes);
            unpacked += bytes.size();
        });
        if (!fed)
            return std::unexpected(failure("is damaged: " + stream.error()));
    }
    return out;
}

std::expected<void, std::string> BiffArchive::readTable() {
    auto header = readUnpacked(0, 20);
    if (!header)
        return std::unexpected(header.error());
    if (header->size() < 20 || std::string_view(*header).substr(0, 8) != "BIFFV1  ")
        return std::unexpected(failure("does not hold a BIFF V1 table"));
    const std::uint64_t count = readU32(*header, 8);
    const std::uint64_t tableAt = readU32(*header, 16);
    // Only the entries the file holds are read: a hostile count cannot make us hold more.
    const std::uint64_t room = tableAt < unpackedLength_ ? unpackedLength_ - tableAt : 0;
    const std::uint64_t held = std::min(count, room / kEntrySize);
    auto table = readUnpacked(tableAt, held * kEntrySize);
    if (!table)
        return std::unexpected(table.error());
    // Counted again from the bytes that came, as readUnpacked may return fewer than asked.
    const std::size_t entries = table->size() / kEntrySize;
    entries_.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = i * kEntrySize;
        // The low 14 bits of the first number are the file's index: 0x00104003 gives 3.
        entries_.push_back(
            Entry{readU32(*table, at) & 0x3fff, readU32(*table, at + 4), readU32(*table, at + 8)});
    }
    // read searches by index and needs this order. The sort is stable, so the first of two entries
    // with the same index stays in front, and that is the one read finds.
    std::ranges::stable_sort(entries_, {}, &Entry::index);
    return {};
}

std::expected<std::string, std::string> BiffArchive::read(std::uint32_t fileIndex) {
    const auto entry = std::ranges::lower_bound(entries_, fileIndex, {}, &Entry::index);
    if (entry == entries_.end() || entry->index != fileIndex)
        return std::unexpected(failure("holds no file " + std::to_string(fileIndex)));
    // Widened to 64 bits, since two large 32-bit values would wrap to a small sum and pass.
    if (std::uint64_t{entry->offset} + entry->size > unpackedLength_)
        return std::unexpected(failure("is cut short: its file " + std::to_string(fileIndex) +
                                       " lies beyond its end"));
    if (entry->size > kMostUnpackedBytes)
        return std::unexpected(failure("claims a file too large to be one"));
    auto bytes = readUnpacked(entry->offset, entry->size);
    // An error passes through unchanged; packed data can also end early without one, and a short
    // result must not be returned as the whole file.
    if (bytes && bytes->size() != entry->size)
        return std::unexpected(failure("is cut short: its file " + std::to_string(fileIndex) +
                                       " lies beyond its end"));
    return bytes;
}

} // namespace tavrin
