#pragma once

#include "model/file_system.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace tavrin::testing {

// The real file system, except that a call on a path in a held folder does not return until
// release() (a folder on a dead network mount), and that every call on a path may first wait a
// while (a slow disk). Safe to use from several threads.
class StallingFileSystem final : public FileSystem {
public:
    ~StallingFileSystem() override { release(); }

    void hold(const std::filesystem::path& folder);
    void release();
    void delayEachCall(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }
    // How many calls met the held folder.
    int heldCalls() const { return heldCalls_; }

    FileResult<FileHandle> openRead(const std::filesystem::path& file) override;
    FileResult<std::uint64_t> size(FileHandle file) override { return real_.size(file); }
    FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                   std::span<char> into) override {
        return real_.readAt(file, offset, into);
    }
    FileResult<FileHandle> createNew(const std::filesystem::path& file,
                                     const std::filesystem::path& like) override;
    FileResult<void> write(FileHandle file, std::span<const char> bytes) override {
        return real_.write(file, bytes);
    }
    FileResult<void> flush(FileHandle file) override { return real_.flush(file); }
    FileResult<void> close(FileHandle file) override { return real_.close(file); }
    FileResult<void> rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override;
    FileResult<void> link(const std::filesystem::path& from,
                          const std::filesystem::path& to) override;
    FileResult<void> remove(const std::filesystem::path& file) override;
    FileResult<EntryKind> kindOf(const std::filesystem::path& entry) override;
    FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) override;
    FileResult<TargetKind> targetKindOf(const std::filesystem::path& path) override;
    FileResult<std::filesystem::path> realPathOf(const std::filesystem::path& path) override;
    FileResult<void> flushFolder(const std::filesystem::path& folder) override;
    std::uint64_t processId() override { return real_.processId(); }
    bool processRunning(std::uint64_t id) override { return real_.processRunning(id); }

private:
    // Waits as a call on this path must.
    void arrive(const std::filesystem::path& path);

    FileSystem& real_ = realFileSystem();
    std::mutex mutex_;
    std::condition_variable released_;
    std::filesystem::path held_;
    std::atomic<long long> delayMs_ = 0;
    std::atomic<int> heldCalls_ = 0;
};

} // namespace tavrin::testing
