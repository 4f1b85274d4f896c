#pragma once

#include "model/ee_install.h"

#include <chrono>
#include <memory>
#include <vector>

namespace tavrin {

class FileSystem;

// How long the installed games are looked for before what was found is taken as it is: a
// folder on a dead network mount or a huge library must not keep the "Game" menu waiting.
inline constexpr std::chrono::milliseconds kGameDiscoveryBound{5000};

// What a search bounded in time found.
struct FoundGames {
    std::vector<EeInstall> installs; // in findEeInstalls' order
    bool complete = false;           // false: stopped early, games may be missing
    // Expires once the search's own thread has ended; a folder that never answers holds it.
    std::weak_ptr<const void> search;
};

// The process's real file system, shared with a search that may outlive its caller.
std::shared_ptr<FileSystem> sharedRealFileSystem();

// findEeInstalls on a thread of its own, waited for at most `bound`: the installs found by then.
// The thread owns what it uses, so a folder that does not answer may keep it past the return;
// it stops at its next step once the folder answers.
FoundGames findEeInstallsWithin(const UserFolders& user, std::chrono::milliseconds bound,
                                std::shared_ptr<FileSystem> files);

} // namespace tavrin
