#include "platform/file_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace tavrin {
namespace {

QString lockIn(const QTemporaryDir& folder) {
    return QDir(folder.path()).filePath(QStringLiteral("quendar.cfg.lock"));
}

// While one holds the lock another is refused, also after waiting; once it is let go the file
// is gone and the lock is free.
TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheLock) {
    QTemporaryDir folder;
    std::optional<FileLock> first(std::in_place, lockIn(folder));
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(QFile::exists(lockIn(folder)));
    FileLock second(lockIn(folder));
    EXPECT_FALSE(second.tryLock());
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(second.tryLock(100));
    EXPECT_GE(waited.elapsed(), 100);

    first.reset();
    EXPECT_FALSE(QFile::exists(lockIn(folder)));
    EXPECT_TRUE(second.tryLock());
}

// A holder that lets go while another waits hands the lock over within the wait.
TEST(FileLock, AWaitEndsWhenTheHolderLetsGo) {
    QTemporaryDir folder;
    std::optional<FileLock> first(std::in_place, lockIn(folder));
    ASSERT_TRUE(first->tryLock());
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        first.reset();
    });
    FileLock second(lockIn(folder));
    EXPECT_TRUE(second.tryLock(5000));
    letGo.join();
    EXPECT_TRUE(QFile::exists(lockIn(folder)));
}

// A program that died leaves its lock file: the lock is free at once.
TEST(FileLock, ALockFileLeftByAProgramThatDiedIsTakenOver) {
    QTemporaryDir folder;
    QFile left(lockIn(folder));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("4000000\ntavrin\n");
    left.close();
    FileLock lock(lockIn(folder));
    EXPECT_TRUE(lock.tryLock());
}

} // namespace
} // namespace tavrin
