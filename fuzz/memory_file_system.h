#pragma once

// A file system held in memory, for the fuzz targets: regular files and entries of another
// kind (a FIFO), and a fault that makes the n-th changing step fail.

#include "model/file_system.h"
#include "model/memory_files.h"

#include <map>
#include <string>

namespace tavrin::fuzz {

class MemoryFileSystem final : public FileSystem {
public:
    void put(const std::string& path, std::string bytes) { files_.put(path, std::move(bytes)); }
    void putSpecial(const std::string& path) { special_[path] = true; }
    // Every name with the content it stands for.
    std::map<std::string, std::string> files() const { return files_.contents(); }
    // The n-th step that writes, renames, links or removes fails (0: none fails).
    void failChangeAt(int nth) { failAt_ = nth; }
    bool failed() const { return failed_; }
    // From the n-th changing step on every step fails, as when the process is killed there.
    void killAt(int nth) { killAt_ = nth; }
    // A new process works on the files: the killed one no longer runs.
    void restart() {
        ++process_;
        killAt_ = failAt_ = changes_ = 0;
        killed_ = false;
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
    FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) override;
    FileResult<void> flushFolder(const std::filesystem::path& folder) override;
    std::uint64_t processId() override { return process_; }
    bool processRunning(std::uint64_t id) override { return id == process_ && !killed_; }

private:
    bool change(); // true when this changing step must fail

    MemoryFiles files_{3};
    std::map<std::string, bool> special_;
    int failAt_ = 0;
    int killAt_ = 0;
    int changes_ = 0;
    bool failed_ = false;
    bool killed_ = false;
    std::uint64_t process_ = 7;
};

} // namespace tavrin::fuzz
