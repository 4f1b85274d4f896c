#pragma once

#include "model/game_discovery.h"

#include <QFutureWatcher>
#include <QObject>

#include <chrono>
#include <memory>
#include <vector>

namespace tavrin {

class FileSystem;

// The installed Enhanced Edition games, looked for off the GUI thread and within a time bound:
// start() returns at once, and found() comes on the GUI thread once the search has gone through
// or the bound has passed, whichever is first.
class GameSearch final : public QObject {
    Q_OBJECT
public:
    enum class State {
        Looking,     // no search has ended yet
        Complete,    // the last one went through
        StoppedEarly // the last one stopped at the bound: games may be missing
    };

    explicit GameSearch(QObject* parent = nullptr);

    // Where and how long the next searches look (a test's folder that never answers).
    void useFileSystem(std::shared_ptr<FileSystem> files, std::chrono::milliseconds bound);
    // Looks again, unless a search runs or the last one is still held by a folder that does not
    // answer: its result then stands.
    void start();
    bool running() const { return running_; }
    State state() const;
    // What the last search found, in its order; empty before one has ended.
    const std::vector<EeInstall>& installs() const { return last_.installs; }

signals:
    void found();

private:
    void take();

    std::shared_ptr<FileSystem> files_ = sharedRealFileSystem();
    std::chrono::milliseconds bound_ = kGameDiscoveryBound;
    QFutureWatcher<FoundGames> watcher_;
    FoundGames last_;
    bool ended_ = false;
    bool running_ = false;
};

} // namespace tavrin
