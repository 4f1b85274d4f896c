#pragma once

// Files held in memory by name, with the handles of the files open on them: the store behind
// the saved game's in-memory folder and the fuzz targets' file system. A second name (a hard
// link) shares the first one's data; a file open for writing keeps its data when renamed.

#include "model/file_system.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavrin {

class MemoryFiles {
public:
    // Handles are numbered from firstHandle on, so that they can be told from another file
    // system's.
    explicit MemoryFiles(FileHandle firstHandle) : next_(firstHandle) {}

    void put(const std::string& name, std::string bytes) {
        files_[name] = std::make_shared<std::string>(std::move(bytes));
    }
    // The file's bytes, or null when there is no such file.
    const std::string* find(const std::string& name) const;
    bool contains(const std::string& name) const { return files_.contains(name); }
    // Every name with the content it stands for.
    std::map<std::string, std::string> contents() const;
    bool isOpen(FileHandle file) const { return open_.contains(file); }

    FileResult<FileHandle> openRead(const std::string& name);
    std::uint64_t size(FileHandle file) const { return open_.at(file).read.size(); }
    std::size_t readAt(FileHandle file, std::uint64_t offset, std::span<char> into) const;
    FileResult<FileHandle> createNew(const std::string& name);
    FileResult<void> write(FileHandle file, std::span<const char> bytes);
    void close(FileHandle file) { open_.erase(file); }
    FileResult<void> rename(const std::string& from, const std::string& to);
    FileResult<void> link(const std::string& from, const std::string& to);
    FileResult<void> remove(const std::string& name);
    EntryKind kindOf(const std::string& name) const {
        return contains(name) ? EntryKind::RegularFile : EntryKind::Absent;
    }
    std::vector<std::string> namesIn(const std::filesystem::path& folder) const;

private:
    struct Open {
        std::string read;                     // what a reader sees: the content when opened
        std::shared_ptr<std::string> written; // what a writer appends to; null for a reader
    };

    std::map<std::string, std::shared_ptr<std::string>> files_;
    std::map<FileHandle, Open> open_;
    FileHandle next_;
};

} // namespace tavrin
