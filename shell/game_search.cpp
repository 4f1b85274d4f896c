#include "shell/game_search.h"

#include <QPromise>

#include <system_error>
#include <thread>
#include <utility>

namespace tavrin {

GameSearch::GameSearch(QObject* parent) : QObject(parent) {
    connect(&watcher_, &QFutureWatcherBase::finished, this, &GameSearch::take);
}

void GameSearch::useFileSystem(std::shared_ptr<FileSystem> files, std::chrono::milliseconds bound) {
    files_ = std::move(files);
    bound_ = bound;
}

GameSearch::State GameSearch::state() const {
    if (!ended_)
        return State::Looking;
    return last_.complete ? State::Complete : State::StoppedEarly;
}

void GameSearch::start() {
    if (running_ || (ended_ && !last_.search.expired()))
        return;
    // The environment is read here, on the GUI thread; the search's threads own their copies.
    const UserFolders user = userFolders();
    auto promise = std::make_shared<QPromise<FoundGames>>();
    watcher_.setFuture(promise->future());
    promise->start();
    try {
        // Its own thread, not the global pool: the program's end never waits for it.
        std::thread([promise, user, files = files_, bound = bound_] {
            promise->addResult(findEeInstallsWithin(user, bound, files));
            promise->finish();
        }).detach();
    } catch (const std::system_error&) {
        promise->addResult(FoundGames{}); // no thread: nothing found, stopped early
        promise->finish();
    }
    running_ = true;
}

void GameSearch::take() {
    running_ = false;
    if (watcher_.future().resultCount() == 0)
        return;
    last_ = watcher_.result();
    ended_ = true;
    emit found();
}

} // namespace tavrin
