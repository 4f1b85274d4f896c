// The file interface on a POSIX system.

#include "model/file_system.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrin {
namespace {

std::unexpected<std::error_code> failure() {
    return std::unexpected(std::error_code(errno, std::generic_category()));
}

// Closes a file after a failure, keeping that failure.
std::unexpected<std::error_code> closeFailed(int fd) {
    const int error = errno;
    ::close(fd);
    return std::unexpected(std::error_code(error, std::generic_category()));
}

// Closes and removes a file that could not be made as asked, keeping the first failure.
std::unexpected<std::error_code> discard(int fd, const std::filesystem::path& file) {
    auto failed = closeFailed(fd);
    ::unlink(file.c_str());
    return failed;
}

#ifdef __linux__
// A few dozen files cost less flushed one by one than a flush of all that the file system
// holds, other programs' writes included.
constexpr std::size_t kFewFiles = 64;

// One syncfs for the file system the open file or folder is on, unless `flushed` holds it
// already; false, errno set, when it fails.
bool syncFileSystemOnce(int fd, std::vector<dev_t>& flushed) {
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known && std::ranges::find(flushed, info.st_dev) != flushed.end())
        return true;
    if (::syncfs(fd) != 0)
        return false;
    if (known)
        flushed.push_back(info.st_dev);
    return true;
}

// One syncfs for each file system the files are on, found through their folders (each
// folder looked at once: a batch's files share one or two).
FileResult<void> flushFileSystemsOf(std::span<const std::filesystem::path> files) {
    std::vector<dev_t> flushed;
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path folder =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        if (std::ranges::find(folders, folder) != folders.end())
            continue;
        folders.push_back(folder);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return failure();
        if (!syncFileSystemOnce(fd, flushed))
            return closeFailed(fd);
        ::close(fd);
    }
    return {};
}
#endif

// The permissions and owner a new file takes from the file it is made like.
class Model {
public:
    explicit Model(const std::filesystem::path& like)
        : has_(!like.empty() && ::stat(like.c_str(), &model_) == 0 && S_ISREG(model_.st_mode)) {}

    // Without a model the umask decides, as for any new file; with one the file is never
    // readable by more people than the model is.
    mode_t firstMode() const { return has_ ? (model_.st_mode & 0600) : 0666; }

    // False, errno set, when the file could not be given them.
    bool giveTo(int fd) const {
        if (!has_)
            return true;
        if (::geteuid() == 0) {
            if ((model_.st_uid != 0 || model_.st_gid != ::getegid()) &&
                ::fchown(fd, model_.st_uid, model_.st_gid) != 0)
                return false;
        } else if (model_.st_gid != ::getegid()) {
            // A member of the file's group keeps it; anyone else gets their own group.
            (void)::fchown(fd, static_cast<uid_t>(-1), model_.st_gid);
        }
        // After the owner: a change of owner clears the set-user and set-group bits. A copy
        // saved under a new name from a read-only file stays writable by its owner, for the
        // next save (a read-only target is never replaced).
        mode_t kept = model_.st_mode & 07777;
        if ((kept & 0222) == 0)
            kept |= S_IWUSR;
        return ::fchmod(fd, kept) == 0;
    }

private:
    struct stat model_ {};
    bool has_;
};

class PosixFileSystem final : public FileSystem {
public:
    FileResult<FileHandle> openRead(const std::filesystem::path& file) override {
        // Looked at before the open, so that a device is never opened at all.
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0)
            return failure();
        if (!S_ISREG(info.st_mode))
            return std::unexpected(notRegularFileError());
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return failure();
        // The name may have been given to something else in between.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return std::unexpected(notRegularFileError());
        }
        return fd;
    }

    FileResult<std::uint64_t> size(FileHandle file) override {
        struct stat info {};
        if (::fstat(file, &info) != 0)
            return failure();
        return static_cast<std::uint64_t>(info.st_size);
    }

    FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                   std::span<char> into) override {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t got = ::pread(file, into.data() + done, into.size() - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return failure();
            }
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    FileResult<FileHandle> createNew(const std::filesystem::path& file,
                                     const std::filesystem::path& like) override {
        const Model model(like);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              model.firstMode());
        if (fd < 0)
            return failure();
        if (!model.giveTo(fd))
            return discard(fd, file);
        return fd;
    }

    FileResult<FileHandle> createNameless(const std::filesystem::path& folder,
                                          const std::filesystem::path& like) override {
#ifdef O_TMPFILE
        const Model model(like);
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, model.firstMode());
        if (fd < 0)
            return failure();
        if (!model.giveTo(fd))
            return closeFailed(fd);
        return fd;
#else
        return FileSystem::createNameless(folder, like);
#endif
    }

    FileResult<void> nameFile(FileHandle file, const std::filesystem::path& name) override {
        // Through /proc, which anyone may do (a link of the descriptor itself needs a
        // privilege on older kernels).
        const std::string self = "/proc/self/fd/" + std::to_string(file);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return failure();
        return {};
    }

    std::size_t roomForNamelessFiles(std::size_t wanted) override {
#ifdef O_TMPFILE
        static const bool namable = ::access("/proc/self/fd", X_OK) == 0;
        rlimit limit{};
        if (!namable || ::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 0;
        // Half of what is left beyond a reserve, so the rest of the program still opens files.
        constexpr rlim_t kReserve = 128;
        constexpr std::size_t kMost = 4096;
        const rlim_t open = std::min<rlim_t>(limit.rlim_cur, 2 * kMost + kReserve);
        if (open <= kReserve)
            return 0;
        const auto room = static_cast<int>(
            std::min({static_cast<std::size_t>((open - kReserve) / 2), wanted, kMost}));
        // The table of open files grows by doubling, each time waiting for every other thread
        // of the process (15-20 ms here, 4 or 5 times for a few thousand files): grown to its
        // size now, it waits once at most.
        const int any = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (any >= 0) {
            const int high = ::fcntl(any, F_DUPFD_CLOEXEC, room + 64);
            if (high >= 0)
                ::close(high);
            ::close(any);
        }
        return static_cast<std::size_t>(room);
#else
        return 0;
#endif
    }

    FileResult<void> write(FileHandle file, std::span<const char> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::write(file, bytes.data() + done, bytes.size() - done);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return failure();
            }
            done += static_cast<std::size_t>(put);
        }
        return {};
    }

    FileResult<void> flush(FileHandle file) override {
        if (::fsync(file) != 0)
            return failure();
        return {};
    }

    FileResult<void> close(FileHandle file) override {
        if (::close(file) != 0)
            return failure();
        return {};
    }

    FileResult<void> rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return failure();
        return {};
    }

    FileResult<void> link(const std::filesystem::path& from,
                          const std::filesystem::path& to) override {
        if (::link(from.c_str(), to.c_str()) != 0)
            return failure();
        return {};
    }

    FileResult<void> remove(const std::filesystem::path& file) override {
        if (::unlink(file.c_str()) != 0)
            return failure();
        return {};
    }

    FileResult<EntryKind> kindOf(const std::filesystem::path& entry) override {
        struct stat info {};
        if (::lstat(entry.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return EntryKind::Absent;
            return failure();
        }
        return S_ISREG(info.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
    }

    FileResult<bool> isReadOnly(const std::filesystem::path& file) override {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0)
            return failure();
        // Root may write anything: a file no one may write counts as read-only for it too.
        if (::geteuid() == 0)
            return (info.st_mode & 0222) == 0;
        if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0)
            return false;
        if (errno == EACCES || errno == EROFS)
            return true;
        return failure();
    }

    FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) override {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; it != end;
             it.increment(error)) {
            if (error)
                break;
            names.push_back(it->path().filename().string());
        }
        if (error)
            return std::unexpected(error);
        return names;
    }

    FileResult<void> flushFolder(const std::filesystem::path& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return failure();
        // Some file systems cannot flush a folder; their renames are then as safe as they get.
        if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
            return closeFailed(fd);
        ::close(fd);
        return {};
    }

    FileResult<std::int64_t> modifiedTime(FileHandle file) override {
        struct stat info {};
        if (::fstat(file, &info) != 0)
            return failure();
        return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
               info.st_mtim.tv_nsec;
    }

    FileResult<void> setModifiedTime(FileHandle file, std::int64_t time) override {
        const std::array<timespec, 2> times = {timespec{0, UTIME_OMIT},
                                               timespec{static_cast<time_t>(time / 1'000'000'000),
                                                        static_cast<long>(time % 1'000'000'000)}};
        if (::futimens(file, times.data()) != 0)
            return failure();
        return {};
    }

    FileResult<void> flushFiles(std::span<const std::filesystem::path> files) override {
#ifdef __linux__
        if (files.size() >= kFewFiles)
            return flushFileSystemsOf(files);
#endif
        for (const std::filesystem::path& file : files) {
            // Flushing needs no write access, so a read-only copy is flushed too.
            const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return failure();
            if (::fsync(fd) != 0)
                return closeFailed(fd);
            ::close(fd);
        }
        return {};
    }

    FileResult<void> flushOpenFiles(std::span<const FileHandle> files) override {
#ifdef __linux__
        if (files.size() >= kFewFiles) {
            std::vector<dev_t> flushed;
            for (const FileHandle file : files)
                if (!syncFileSystemOnce(file, flushed))
                    return failure();
            return {};
        }
#endif
        return FileSystem::flushOpenFiles(files);
    }

#ifdef __linux__
    void startWriting(FileHandle file, std::uint64_t offset, std::uint64_t length) override {
        // Only starts the writing; a failure shows at the flush.
        (void)::sync_file_range(file, static_cast<off_t>(offset), static_cast<off_t>(length),
                                SYNC_FILE_RANGE_WRITE);
    }
#endif

    FileResult<std::uint64_t> copyData(FileHandle from, std::uint64_t offset, std::uint64_t length,
                                       FileHandle to) override {
        std::uint64_t copied = 0;
        while (copied < length) {
            auto in = static_cast<off_t>(offset + copied);
            const ssize_t done = ::copy_file_range(from, &in, to, nullptr,
                                                   static_cast<std::size_t>(length - copied), 0);
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                // A file system (or a pair of them) that cannot copy in the kernel: through a
                // buffer, from where the kernel stopped.
                if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                    errno == EBADF) {
                    auto rest = FileSystem::copyData(from, offset + copied, length - copied, to);
                    if (!rest)
                        return rest;
                    return copied + *rest;
                }
                return failure();
            }
            if (done == 0)
                break;
            copied += static_cast<std::uint64_t>(done);
        }
        return copied;
    }

    bool takesCallsFromManyThreads() const override {
        return true;
    }

    std::uint64_t processId() override {
        return static_cast<std::uint64_t>(::getpid());
    }

    bool processRunning(std::uint64_t id) override {
        if (id == 0 || id > static_cast<std::uint64_t>(INT32_MAX))
            return false;
        // A process of another user answers EPERM: it runs.
        return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
    }
};

} // namespace

FileSystem& realFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

} // namespace tavrin
