#include "model/file_system.h"

#include <algorithm>
#include <utility>

// The POSIX file layer; model/file_system_windows.cpp is the Windows one.
#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavrin {

#ifndef _WIN32
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::unexpected<std::error_code> failure() {
    return std::unexpected(lastError());
}

class RealFileSystem final : public FileSystem {
public:
    FileResult<FileHandle> openRead(const std::filesystem::path& file) override {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return failure();
        return fd;
    }

    FileResult<std::uint64_t> size(FileHandle file) override {
        struct stat info {};
        if (::fstat(file, &info) != 0)
            return failure();
        if (S_ISDIR(info.st_mode))
            return std::unexpected(std::make_error_code(std::errc::is_a_directory));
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

    FileResult<FileHandle> create(const std::filesystem::path& file) override {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return failure();
        return fd;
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

    FileResult<void> remove(const std::filesystem::path& file) override {
        if (::unlink(file.c_str()) != 0)
            return failure();
        return {};
    }

    FileResult<void> copyPermissions(const std::filesystem::path& from,
                                     const std::filesystem::path& to) override {
        struct stat info {};
        if (::stat(from.c_str(), &info) != 0)
            return failure();
        if (::chmod(to.c_str(), info.st_mode & 07777) != 0)
            return failure();
        return {};
    }
};

} // namespace

FileSystem& realFileSystem() {
    static RealFileSystem fs;
    return fs;
}
#endif

OpenFile::OpenFile(OpenFile&& other) noexcept
    : fs_(other.fs_), handle_(std::exchange(other.handle_, -1)) {}

OpenFile::~OpenFile() {
    (void)close();
}

FileResult<void> OpenFile::close() {
    if (handle_ < 0)
        return {};
    return fs_->close(std::exchange(handle_, -1));
}

FileResult<ReadableFile> openForReading(FileSystem& fs, const std::filesystem::path& file) {
    auto handle = fs.openRead(file);
    if (!handle)
        return std::unexpected(handle.error());
    OpenFile opened(fs, *handle);
    auto length = fs.size(opened.handle());
    if (!length)
        return std::unexpected(length.error());
    return ReadableFile{std::move(opened), *length};
}

FileResult<void> readPaddedAt(FileSystem& fs, FileHandle file, std::uint64_t offset,
                              std::span<char> into) {
    auto got = fs.readAt(file, offset, into);
    if (!got)
        return std::unexpected(got.error());
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(*got), into.end(), '\0');
    return {};
}

FileResult<std::string> readWholeFile(FileSystem& fs, const std::filesystem::path& file) {
    auto opened = openForReading(fs, file);
    if (!opened)
        return std::unexpected(opened.error());
    std::string content(static_cast<std::size_t>(opened->length), '\0');
    auto got = fs.readAt(opened->file.handle(), 0, content);
    if (!got)
        return std::unexpected(got.error());
    content.resize(*got);
    return content;
}

std::filesystem::path replacedFileOf(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    std::error_code ec;
    // A loop of links ends here; the rename then reports it.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(file, ec); ++hops) {
        const std::filesystem::path link = std::filesystem::read_symlink(file, ec);
        if (ec)
            break;
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return file;
}

FileResult<SafeReplacement> SafeReplacement::begin(FileSystem& fs,
                                                   const std::filesystem::path& target,
                                                   const std::filesystem::path& temporaryName) {
    return begin(fs, target, temporaryName, target);
}

FileResult<SafeReplacement> SafeReplacement::begin(FileSystem& fs,
                                                   const std::filesystem::path& target,
                                                   const std::filesystem::path& temporaryName,
                                                   const std::filesystem::path& permissionsFrom) {
    std::filesystem::path replaced = replacedFileOf(target);
    std::filesystem::path temporary = replaced.parent_path() / temporaryName.filename();
    auto handle = fs.create(temporary);
    if (!handle)
        return std::unexpected(handle.error());
    std::error_code ec;
    const std::filesystem::path& permissions =
        std::filesystem::exists(replaced, ec) ? replaced : permissionsFrom;
    return SafeReplacement(fs, std::move(replaced), std::move(temporary), permissions, *handle);
}

SafeReplacement::SafeReplacement(FileSystem& fs, std::filesystem::path target,
                                 std::filesystem::path temporary,
                                 std::filesystem::path permissionsFrom, FileHandle handle)
    : fs_(&fs), target_(std::move(target)), temporary_(std::move(temporary)),
      permissionsFrom_(std::move(permissionsFrom)), handle_(handle) {}

SafeReplacement::SafeReplacement(SafeReplacement&& other) noexcept
    : fs_(other.fs_), target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      permissionsFrom_(std::move(other.permissionsFrom_)), handle_(other.handle_),
      open_(std::exchange(other.open_, false)), finished_(std::exchange(other.finished_, false)),
      pending_(std::exchange(other.pending_, false)), written_(other.written_) {}

SafeReplacement::~SafeReplacement() {
    abandon();
}

void SafeReplacement::abandon() {
    if (open_) {
        (void)fs_->close(handle_);
        open_ = false;
    }
    if (pending_) {
        (void)fs_->remove(temporary_);
        pending_ = false;
    }
}

FileResult<void> SafeReplacement::write(std::span<const char> bytes) {
    if (!open_)
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    auto written = fs_->write(handle_, bytes);
    if (written)
        written_ += bytes.size();
    return written;
}

FileResult<void> SafeReplacement::finish() {
    if (finished_)
        return {};
    if (!open_)
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    auto flushed = fs_->flush(handle_);
    open_ = false;
    auto closed = fs_->close(handle_);
    if (!flushed || !closed) {
        abandon();
        return flushed ? closed : flushed;
    }
    finished_ = true;
    return {};
}

FileResult<void> SafeReplacement::commit() {
    if (auto finished = finish(); !finished)
        return finished;
    std::error_code ec;
    if (std::filesystem::exists(permissionsFrom_, ec)) {
        if (auto kept = fs_->copyPermissions(permissionsFrom_, temporary_); !kept) {
            abandon();
            return kept;
        }
    }
    if (auto renamed = fs_->rename(temporary_, target_); !renamed) {
        abandon();
        return renamed;
    }
    pending_ = false;
    return {};
}

FileResult<std::uint64_t> copyInto(FileSystem& fs, FileHandle file, std::uint64_t offset,
                                   std::uint64_t length, std::span<char> buffer,
                                   SafeReplacement& out) {
    std::uint64_t copied = 0;
    while (copied < length) {
        const std::uint64_t room = buffer.size() - out.written() % buffer.size();
        const auto block = buffer.first(static_cast<std::size_t>(std::min(length - copied, room)));
        auto got = fs.readAt(file, offset + copied, block);
        if (!got)
            return std::unexpected(got.error());
        if (auto written = out.write(block.first(*got)); !written)
            return std::unexpected(written.error());
        copied += *got;
        if (*got < block.size())
            break;
    }
    return copied;
}

} // namespace tavrin
