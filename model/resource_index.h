#pragma once

#include "model/biff_archive.h"
#include "model/file_system.h"
#include "model/resource_key.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrin {

// The game's resources: the files of its override folder first, then what chitin.key lists in
// its BIFF files, every name found without regard to case. Only chitin.key and the override
// folder's names are read at load; a BIFF is opened when a resource of it is first read. For
// the classic game and the Enhanced Editions alike (the folder holding chitin.key).
class ResourceIndex {
public:
    // Never fails: what cannot be read is said in notes(), the rest can be read.
    static ResourceIndex load(const std::filesystem::path& gameFolder,
                              FileSystem& fs = realFileSystem());

    ResourceIndex(ResourceIndex&&) noexcept;
    ResourceIndex& operator=(ResourceIndex&&) noexcept;
    ~ResourceIndex();

    // Whether the game has the resource (in override, or in a BIFF that is there).
    bool contains(const ResourceName& name, std::uint16_t type) const;
    // The resource's bytes; the error says why it cannot be read.
    std::expected<std::string, std::string> read(const ResourceName& name, std::uint16_t type);
    // The names of one type the game has, in order, each once.
    std::vector<ResourceName> namesOf(std::uint16_t type) const;

    // What could not be read, each said once, for the player.
    const std::vector<std::string>& notes() const { return notes_; }
    // Whether a chitin.key was read at all.
    bool hasKey() const { return hasKey_; }
    std::size_t keyResourceCount() const { return keyResources_.size(); }

private:
    struct OverrideFile {
        ResourceName name;
        std::uint16_t type = 0;
        std::string fileName; // as the folder spells it
    };
    struct Bif {
        std::filesystem::path path; // empty when missing
        std::unique_ptr<BiffArchive> archive;
        std::string failure; // set when it could not be opened
    };

    ResourceIndex() = default;
    const KeyResource* inKey(const ResourceName& name, std::uint16_t type) const;
    const OverrideFile* inOverride(const ResourceName& name, std::uint16_t type) const;
    void note(std::string text);

    FileSystem* fs_ = nullptr;
    std::filesystem::path overrideFolder_;
    std::vector<KeyResource> keyResources_;   // sorted by type and name, each once
    std::vector<OverrideFile> overrideFiles_; // sorted by type and name, each once
    std::vector<Bif> bifs_;
    std::vector<std::string> notes_;
    bool hasKey_ = false;
};

} // namespace tavrin
