#pragma once

// A file system that holds the files of one folder in memory and hands every other path to
// another file system, so the creature reader and writer, which work on files, can read and
// write a creature held in memory (a saved game's) while Dialog.tlk stays the real one.

#include "model/file_system.h"
#include "model/memory_files.h"

#include <string>

namespace tavrin {

class MemoryOverlay final : public FileSystem {
public:
    explicit MemoryOverlay(FileSystem& base) : base_(base), files_(kFirstHandle) {}

    // The folder whose files live in memory: a name no real folder has.
    static std::filesystem::path folder();
    // A file of that folder.
    static std::filesystem::path file(std::string_view name) { return folder() / name; }

    void put(const std::filesystem::path& file, std::string bytes) {
        files_.put(file.generic_string(), std::move(bytes));
    }
    // The file's bytes, or null when there is no such file.
    const std::string* find(const std::filesystem::path& file) const {
        return files_.find(file.generic_string());
    }

    FileResult<FileHandle> openRead(const std::filesystem::path& file) override;
    FileResult<std::uint64_t> size(FileHandle file) override;
    FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                   std::span<char> into) override;
    FileResult<FileHandle> createNew(const std::filesystem::path& file,
                                     const std::filesystem::path& like) override;
    FileResult<void> write(FileHandle file, std::span<const char> bytes) override;
    FileResult<void> flush(FileHandle file) override;
    FileResult<void> close(FileHandle file) override;
    FileResult<void> rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override;
    FileResult<void> link(const std::filesystem::path& from,
                          const std::filesystem::path& to) override;
    FileResult<void> remove(const std::filesystem::path& file) override;
    FileResult<EntryKind> kindOf(const std::filesystem::path& entry) override;
    FileResult<bool> isReadOnly(const std::filesystem::path& file) override {
        return inMemory(file) ? FileResult<bool>(false) : base_.isReadOnly(file);
    }
    FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) override;
    FileResult<void> flushFolder(const std::filesystem::path& folder) override;
    std::uint64_t processId() override { return base_.processId(); }
    bool processRunning(std::uint64_t id) override { return base_.processRunning(id); }

private:
    static bool inMemory(const std::filesystem::path& path);
    static bool isOwnHandle(FileHandle handle) { return handle >= kFirstHandle; }

    static constexpr FileHandle kFirstHandle = 1 << 30;

    FileSystem& base_;
    MemoryFiles files_;
};

} // namespace tavrin
