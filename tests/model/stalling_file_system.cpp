/*
 * Makes a path-based file call stall on request before handing it to the real file system. The
 * overrides here first pass their paths through arrive(), which sleeps for the set delay and then
 * blocks while the path lies in the held folder. hold() and release() change that folder under the
 * mutex that arrive() checks it with, so a test thread can free workers that are already waiting.
 */
#include "tests/model/stalling_file_system.h"

#include <algorithm>
#include <thread>

namespace tavrin::testing {
namespace {

// Compares whole path components, not characters: /a/b contains /a/b itself and /a/b/c, but not
// /a/bc.
bool isIn(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

void StallingFileSystem::hold(const std::filesystem::path& folder) {
    const std::lock_guard lock(mutex_);
    // Stored in normal form because arrive() compares normal forms; otherwise a/./b would not
    // match a/b.
    held_ = folder.lexically_normal();
}

void StallingFileSystem::release() {
    const std::lock_guard lock(mutex_);
    held_.clear();
    released_.notify_all();
}

void StallingFileSystem::arrive(const std::filesystem::path& path) {
    // The sleep comes before the lock, so slow calls neither queue behind each other nor keep
    // hold() and release() waiting.
    if (const long long delay = delayMs_; delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const std::filesystem::path normal = path.lexically_normal();
    std::unique_lock lock(mutex_);
    // The empty check is needed because isIn() finds any path to be inside an empty folder.
    if (held_.empty() || !isIn(normal, held_))
        return;
    // Counted before the wait, so heldCalls() already shows a call that is still blocked.
    ++heldCalls_;
    released_.wait(lock, [&] { return held_.empty() || !isIn(normal, held_); });
}

FileResult<FileHandle> StallingFileSystem::openRead(const std::filesystem::path& file) {
    arrive(file);
    return real_.openRead(file);
}

FileResult<FileHandle> StallingFileSystem::createNew(const std::filesystem::path& file,
                                                     const std::filesystem::path& like) {
    arrive(file);
    return real_.createNew(file, like);
}

FileResult<void> StallingFileSystem::rename(const std::filesystem::path& from,
                                            const std::filesystem::path& to) {
    // Either end can stall the call, and the delay applies to both: at 50 ms a rename takes at
    // least 100 ms.
    arrive(from);
    arrive(to);
    return real_.rename(from, to);
}

FileResult<void> StallingFileSystem::link(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    arrive(from);
    arrive(to);
    return real_.link(from, to);
}

FileResult<void> StallingFileSystem::remove(const std::filesystem::path& file) {
    arrive(file);
    return real_.remove(file);
}

FileResult<EntryKind> StallingFileSystem::kindOf(const std::filesystem::path& entry) {
    arrive(entry);
    return real_.kindOf(entry);
}

FileResult<std::vector<std::string>>
StallingFileSystem::namesIn(const std::filesystem::path& folder) {
    arrive(folder);
    return real_.namesIn(folder);
}

FileResult<TargetKind> StallingFileSystem::targetKindOf(const std::filesystem::path& path) {
    arrive(path);
    return real_.targetKindOf(path);
}

FileResult<std::filesystem::path>
StallingFileSystem::realPathOf(const std::filesystem::path& path) {
    arrive(path);
    return real_.realPathOf(path);
}

FileResult<void> StallingFileSystem::flushFolder(const std::filesystem::path& folder) {
    arrive(folder);
    return real_.flushFolder(folder);
}

} // namespace tavrin::testing
