/*
 * Runs findEeInstalls on a detached thread and waits for it until a deadline. Both sides share a
 * Progress: the thread adds installs and sets ended, the waiter copies what is there and sets
 * abandoned. Whichever side lets go last frees it.
 */
#include "model/game_discovery.h"

#include "model/file_system.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace tavrin {
namespace {

using Clock = std::chrono::steady_clock;

// Shared by the search's thread and the one waiting for it, which may leave first.
struct Progress {
    // Guards installs, ended and complete; abandoned is atomic because the search polls it without
    // the lock.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<EeInstall> installs;
    bool ended = false;
    bool complete = false;
    std::atomic<bool> abandoned = false;
};

void search(const std::shared_ptr<Progress>& progress, const UserFolders& user, FileSystem& files,
            Clock::time_point deadline) {
    bool complete = false;
    // An exception leaving a thread would end the process, so it becomes an incomplete search.
    try {
        complete = findEeInstalls(
            user, files,
            [&](EeInstall install) {
                const std::lock_guard lock(progress->mutex);
                progress->installs.push_back(std::move(install));
            },
            [&] { return progress->abandoned.load() || Clock::now() >= deadline; });
    } catch (const std::exception&) {
        complete = false; // what was found before stands
    }
    const std::lock_guard lock(progress->mutex);
    progress->ended = true;
    progress->complete = complete;
    progress->changed.notify_all();
}

} // namespace

std::shared_ptr<FileSystem> sharedRealFileSystem() {
    // The object is a static, so the empty deleter keeps the last owner from deleting it.
    return std::shared_ptr<FileSystem>(&realFileSystem(), [](FileSystem*) {});
}

FoundGames findEeInstallsWithin(const UserFolders& user, std::chrono::milliseconds bound,
                                std::shared_ptr<FileSystem> files) {
    const Clock::time_point deadline = Clock::now() + bound;
    auto progress = std::make_shared<Progress>();
    try {
        std::thread([progress, user, files = std::move(files), deadline] {
            search(progress, user, *files, deadline);
        }).detach();
    } catch (const std::system_error&) {
        return {}; // no thread to search with: nothing found, not complete
    }
    FoundGames found;
    std::unique_lock lock(progress->mutex);
    progress->changed.wait_until(lock, deadline, [&] { return progress->ended; });
    // Copied under the lock, since a late search may still be adding.
    found.installs = progress->installs;
    found.complete = progress->ended && progress->complete;
    progress->abandoned = true;
    found.search = progress;
    return found;
}

} // namespace tavrin
