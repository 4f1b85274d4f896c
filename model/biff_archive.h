#pragma once

#include "model/file_system.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrin {

// One BIFF file, opened where a resource of it is needed: its table of files is read, its data
// only where a resource lies, never as a whole. BIFF V1 is read in place; BIFC V1.0 (blocks
// compressed each on its own) unpacks only the blocks a resource overlaps; BIF V1.0 (a .cbf,
// one compressed stream) is unpacked in passing up to the end of the resource.
class BiffArchive {
public:
    enum class Packing { Plain, Blocks, Stream };

    // The error names the file and says what is wrong with it, for the player.
    static std::expected<BiffArchive, std::string> open(FileSystem& fs,
                                                        const std::filesystem::path& file);

    BiffArchive(BiffArchive&&) noexcept;
    BiffArchive& operator=(BiffArchive&&) noexcept;
    ~BiffArchive();

    // The bytes of the file whose index (bits 13-0 of the KEY's locator) is given.
    std::expected<std::string, std::string> read(std::uint32_t fileIndex);

    Packing packing() const { return packing_; }
    std::size_t fileCount() const { return entries_.size(); }

private:
    struct Entry {
        std::uint32_t index = 0;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct Block {
        std::uint64_t unpackedStart = 0;
        std::uint32_t unpackedSize = 0;
        std::uint64_t dataAt = 0; // in the file
        std::uint32_t dataSize = 0;
    };

    BiffArchive() = default;
    std::expected<void, std::string> readTable();
    std::expected<void, std::string> scanBlocks();
    // `count` bytes of the unpacked BIFF from `offset`; fewer only where it ends.
    std::expected<std::string, std::string> readUnpacked(std::uint64_t offset, std::uint64_t count);
    std::expected<std::string, std::string> readFile(std::uint64_t offset, std::uint64_t count);
    std::string failure(const std::string& what) const;

    FileSystem* fs_ = nullptr;
    std::filesystem::path path_;
    std::unique_ptr<OpenFile> file_;
    std::uint64_t fileLength_ = 0;
    Packing packing_ = Packing::Plain;
    std::uint64_t unpackedLength_ = 0;
    std::uint64_t streamAt_ = 0; // where a .cbf's compressed data starts
    std::uint64_t streamLength_ = 0;
    std::vector<Block> blocks_;
    std::vector<Entry> entries_; // sorted by index
};

} // namespace tavrin
