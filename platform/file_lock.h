#pragma once

#include <QString>

#include <memory>

namespace tavrin {

// A lock held on a file beside what it guards, for as long as this object lives: one holder at a
// time, among programs and among the objects of one program. The file is made when missing and
// removed when the lock is let go; a lock of a program that died is free. On Unix it is the
// system's own lock, which costs no flush of the file to the disk; elsewhere Qt's lock file.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock, trying for at most waitMs; true when it is held.
    bool tryLock(int waitMs = 0);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tavrin
