#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace tavrin {

template <class T> using FileResult = std::expected<T, std::error_code>;

// A file opened through a FileSystem; the number means nothing outside it.
using FileHandle = int;

// The small file interface every reader and writer of model/ goes through, so that tests can
// make any single step fail. Errors carry the system's description (error_code::message()).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual FileResult<FileHandle> openRead(const std::filesystem::path& file) = 0;
    virtual FileResult<std::uint64_t> size(FileHandle file) = 0;
    // Reads from the offset into the buffer; fewer bytes than asked only at the end of the file.
    virtual FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                           std::span<char> into) = 0;

    // Creates the file, or empties it when it exists, for writing from its start.
    virtual FileResult<FileHandle> create(const std::filesystem::path& file) = 0;
    virtual FileResult<void> write(FileHandle file, std::span<const char> bytes) = 0;
    // Makes everything written so far reach the disk.
    virtual FileResult<void> flush(FileHandle file) = 0;
    virtual FileResult<void> close(FileHandle file) = 0;

    // Replaces `to` in one step.
    virtual FileResult<void> rename(const std::filesystem::path& from,
                                    const std::filesystem::path& to) = 0;
    virtual FileResult<void> remove(const std::filesystem::path& file) = 0;
    virtual FileResult<void> copyPermissions(const std::filesystem::path& from,
                                             const std::filesystem::path& to) = 0;
};

FileSystem& realFileSystem();

// An open file that is closed when it goes out of scope.
class OpenFile {
public:
    OpenFile(FileSystem& fs, FileHandle handle) : fs_(&fs), handle_(handle) {}
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&&) = delete;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    FileHandle handle() const { return handle_; }
    // Closes now, reporting a failure; the destructor then does nothing.
    FileResult<void> close();

private:
    FileSystem* fs_;
    FileHandle handle_;
};

// A file opened for reading, with its length.
struct ReadableFile {
    OpenFile file;
    std::uint64_t length;
};
FileResult<ReadableFile> openForReading(FileSystem& fs, const std::filesystem::path& file);

// Fills the buffer from the offset; bytes beyond the end of the file read as zero.
FileResult<void> readPaddedAt(FileSystem& fs, FileHandle file, std::uint64_t offset,
                              std::span<char> into);

// The whole content of a file.
FileResult<std::string> readWholeFile(FileSystem& fs, const std::filesystem::path& file);

// The file a write to `path` must replace: the real file behind a chain of symbolic links.
std::filesystem::path replacedFileOf(const std::filesystem::path& path);

// Replaces a file safely: the new content goes to a temporary file in the target's folder,
// is flushed to disk, and is renamed over the target (the real file behind a symbolic link,
// keeping its permissions) by commit(). Until then the target is untouched; a replacement
// that is not committed removes its temporary file.
class SafeReplacement {
public:
    // `temporaryName` is the temporary file's name in the folder of the replaced file.
    static FileResult<SafeReplacement> begin(FileSystem& fs, const std::filesystem::path& target,
                                             const std::filesystem::path& temporaryName);
    // Keeps the permissions of this file when the target does not exist yet.
    static FileResult<SafeReplacement> begin(FileSystem& fs, const std::filesystem::path& target,
                                             const std::filesystem::path& temporaryName,
                                             const std::filesystem::path& permissionsFrom);

    SafeReplacement(SafeReplacement&& other) noexcept;
    SafeReplacement& operator=(SafeReplacement&&) = delete;
    SafeReplacement(const SafeReplacement&) = delete;
    SafeReplacement& operator=(const SafeReplacement&) = delete;
    ~SafeReplacement();

    FileResult<void> write(std::span<const char> bytes);
    // How many bytes have been written so far.
    std::uint64_t written() const { return written_; }
    // Flushes and closes the temporary file, so it holds the whole new content on disk.
    // A failure abandons the replacement.
    FileResult<void> finish();
    // Finishes when not done yet, then renames the temporary file over the target.
    FileResult<void> commit();

private:
    SafeReplacement(FileSystem& fs, std::filesystem::path target, std::filesystem::path temporary,
                    std::filesystem::path permissionsFrom, FileHandle handle);
    void abandon();

    FileSystem* fs_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::filesystem::path permissionsFrom_;
    FileHandle handle_;
    bool open_ = true;
    bool finished_ = false;
    bool pending_ = true; // the temporary file exists and has not been renamed
    std::uint64_t written_ = 0;
};

// The size of the one buffer through which a file is streamed into another.
inline constexpr std::size_t kCopyBlockSize = 65536;

// Streams up to `length` bytes of `file`, from `offset`, into the replacement through the
// buffer. Each write ends where the replacement's length is a multiple of the buffer's size, so
// the file system is handed whole pages (writes that straddle pages take a third longer).
// Returns how many were copied: fewer only when the file ends first.
FileResult<std::uint64_t> copyInto(FileSystem& fs, FileHandle file, std::uint64_t offset,
                                   std::uint64_t length, std::span<char> buffer,
                                   SafeReplacement& out);

} // namespace tavrin
