#include "platform/file_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace tavrin {
namespace {

constexpr int kRetryMs = 10;

} // namespace

#ifdef Q_OS_UNIX

struct FileLock::State {
    std::string path;
    int fd = -1;

    // One attempt: false when another holds the file.
    bool lockOnce() {
        // The file the folder holds now, not one its holder removed meanwhile.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (opened < 0)
                return false;
            int locked = 0;
            do
                locked = ::flock(opened, LOCK_EX | LOCK_NB);
            while (locked != 0 && errno == EINTR);
            if (locked != 0) {
                (void)::close(opened);
                return false;
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(opened, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                // Who holds it, in the first lines Qt's lock file writes; nothing depends on it.
                const QByteArray holder =
                    QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                    QFile::encodeName(QCoreApplication::applicationName()) + '\n';
                (void)::ftruncate(opened, 0);
                (void)!::write(opened, holder.constData(), static_cast<std::size_t>(holder.size()));
                fd = opened;
                return true;
            }
            (void)::close(opened);
        }
        return false;
    }
    void unlock() {
        if (fd < 0)
            return;
        // Removed while held: a holder-to-be that opened it meanwhile finds it gone and retries.
        (void)::unlink(path.c_str());
        (void)::close(fd);
        fd = -1;
    }
    bool held() const { return fd >= 0; }
};

FileLock::FileLock(const QString& path)
    : state_(std::make_unique<State>(State{QFile::encodeName(path).toStdString()})) {}

#else

struct FileLock::State {
    explicit State(const QString& path) : file(path) {}

    QLockFile file;

    bool lockOnce() { return file.tryLock(0); }
    void unlock() { file.unlock(); }
    bool held() const { return file.isLocked(); }
};

FileLock::FileLock(const QString& path) : state_(std::make_unique<State>(path)) {
    state_->file.setStaleLockTime(0); // a lock of a program that died is taken over
}

#endif

FileLock::~FileLock() {
    state_->unlock();
}

bool FileLock::tryLock(int waitMs) {
    if (state_->held())
        return true;
    const QDeadlineTimer deadline(waitMs);
    while (!state_->lockOnce()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
    return true;
}

} // namespace tavrin
