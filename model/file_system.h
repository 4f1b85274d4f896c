#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavrin {

template <class T> using FileResult = std::expected<T, std::error_code>;

// A file opened through a FileSystem; the number means nothing outside it.
using FileHandle = int;

// What a name in a folder stands for, without following a symbolic link at that name.
enum class EntryKind { Absent, RegularFile, Other };

// What a path leads to once its symbolic links are followed.
enum class TargetKind { Absent, RegularFile, Folder, Other };

// The failure of opening or replacing something that is not a regular file (a FIFO, a device,
// a folder, a loop of links).
std::error_code notRegularFileError();

// The failure of replacing a read-only file: refused before anything is written.
std::error_code readOnlyError();

// The failure as a user reads it: a file that is not a regular file or is read-only is named,
// any other failure is the system's description.
std::string describeFailure(const std::filesystem::path& file, std::error_code error);

// The small file interface every reader and writer of model/ goes through, so that tests can
// make any single step fail. Errors carry the system's description (error_code::message()).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens without waiting for a writer (a FIFO never blocks) and refuses, with
    // notRegularFileError(), anything that is not a regular file.
    virtual FileResult<FileHandle> openRead(const std::filesystem::path& file) = 0;
    virtual FileResult<std::uint64_t> size(FileHandle file) = 0;
    // Reads from the offset into the buffer; fewer bytes than asked only at the end of the file.
    virtual FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                           std::span<char> into) = 0;

    // Creates a file of this name for writing, failing with file_exists when any entry (a
    // symbolic link included) has the name. When `like` names a file, the new one gets its
    // permissions and, where this process may give them, its owner and group, from the start.
    virtual FileResult<FileHandle> createNew(const std::filesystem::path& file,
                                             const std::filesystem::path& like) = 0;
    virtual FileResult<void> write(FileHandle file, std::span<const char> bytes) = 0;
    // Makes everything written so far reach the disk.
    virtual FileResult<void> flush(FileHandle file) = 0;
    virtual FileResult<void> close(FileHandle file) = 0;

    // Replaces `to` in one step.
    virtual FileResult<void> rename(const std::filesystem::path& from,
                                    const std::filesystem::path& to) = 0;
    // Gives the file `from` the second name `to` (a hard link); fails when `to` exists.
    virtual FileResult<void> link(const std::filesystem::path& from,
                                  const std::filesystem::path& to) = 0;
    virtual FileResult<void> remove(const std::filesystem::path& file) = 0;
    virtual FileResult<EntryKind> kindOf(const std::filesystem::path& entry) = 0;
    // Whether the existing file is read-only: this process may not write it (on POSIX as root:
    // no one may), or Windows marks it read-only.
    virtual FileResult<bool> isReadOnly(const std::filesystem::path&) { return false; }
    // The names of the entries of a folder.
    virtual FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) = 0;
    // What the path leads to, its symbolic links followed.
    virtual FileResult<TargetKind> targetKindOf(const std::filesystem::path& path);
    // The absolute path of an existing entry, every symbolic link, "." and ".." resolved.
    virtual FileResult<std::filesystem::path> realPathOf(const std::filesystem::path& path);
    // Makes the folder's entries (a rename into it) reach the disk.
    virtual FileResult<void> flushFolder(const std::filesystem::path& folder) = 0;
    // Appends up to `length` bytes of `from`, from the offset, to the file being written; in
    // the kernel where the file system can (no copy passes through this process), else through
    // one buffer. Returns how many were copied: fewer only when the file ends first.
    virtual FileResult<std::uint64_t> copyData(FileHandle from, std::uint64_t offset,
                                               std::uint64_t length, FileHandle to);

    // When the open file's content last changed, in the system's own units, and giving that
    // time to another open file (a copy keeps its original's). A file system that keeps no
    // times answers 0 and ignores the setting.
    virtual FileResult<std::int64_t> modifiedTime(FileHandle file);
    virtual FileResult<void> setModifiedTime(FileHandle file, std::int64_t time);
    // Makes the content of these written and closed files reach the disk: where the system can,
    // in one flush of each file system they are on, far cheaper than one flush a file. A file
    // system that is not on a disk has nothing to do.
    virtual FileResult<void> flushFiles(std::span<const std::filesystem::path> files);
    // Makes the content of these open files reach the disk, as flushFiles does for closed ones.
    virtual FileResult<void> flushOpenFiles(std::span<const FileHandle> files);

    // A new file without a name in the folder, for writing, created like createNew's; closed
    // before nameFile gave it a name, it is gone. So a file copied to a name that does not
    // exist yet is named once, when it is whole and flushed, and a killed copy leaves nothing
    // behind. Fails (operation_not_supported where the system has no such files): the caller
    // then writes under a temporary name.
    virtual FileResult<FileHandle> createNameless(const std::filesystem::path& folder,
                                                  const std::filesystem::path& like);
    // Gives a file of createNameless its name, failing with file_exists when any entry has it.
    virtual FileResult<void> nameFile(FileHandle file, const std::filesystem::path& name);
    // Makes room for up to `wanted` files of createNameless held open at once, and says for how
    // many (at most `wanted`): 0 where there are none.
    virtual std::size_t roomForNamelessFiles(std::size_t /*wanted*/) { return 0; }

    // Starts writing this range of a file being written to the disk without waiting for it, so
    // that a big file's flush later waits only for its last part. A hint: nothing to do where
    // the system offers no such thing.
    virtual void startWriting(FileHandle, std::uint64_t /*offset*/, std::uint64_t /*length*/) {}

    // Whether several threads may call it at once (a real file system, which keeps no state of
    // its own); a copy of many files then writes several at a time.
    virtual bool takesCallsFromManyThreads() const { return false; }

    // This process's number, and whether a process of a number runs on this machine.
    virtual std::uint64_t processId() = 0;
    virtual bool processRunning(std::uint64_t id) = 0;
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

// No file is read whole beyond this size: a larger one is refused (file_too_large) before any
// memory is taken for it.
inline constexpr std::uint64_t kMaxWholeFileSize = std::uint64_t{64} << 20;

// The whole content of a file of at most `limit` bytes.
FileResult<std::string> readWholeFile(FileSystem& fs, const std::filesystem::path& file,
                                      std::uint64_t limit = kMaxWholeFileSize);

// The first `limit` bytes of a file (all of a shorter one).
FileResult<std::string> readFileStart(FileSystem& fs, const std::filesystem::path& file,
                                      std::uint64_t limit);

// Whether both paths name the same file: the same path, or one file as the file system sees
// it (a link, another spelling).
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The file a write to `path` must replace: the real file behind a chain of symbolic links.
std::filesystem::path replacedFileOf(const std::filesystem::path& path);

// Temporary files are named ".tavrin-<process>-<six letters or digits>.tmp": short, so a
// target of 255 bytes still has room, and marked with the process that writes them.
bool isTemporaryName(std::string_view name);
// The journal of a commit of several files is named ".tavrin-<process>-<six>.jnl".
bool isJournalName(std::string_view name);

// Finishes (or, when it had not begun renaming, undoes) a commit of several files that a
// killed run left journalled in the folder, so that its targets are all old or all new.
void settleInterruptedCommits(FileSystem& fs, const std::filesystem::path& folder);

// A temporary file of a fresh name in the folder, created like `like` (FileSystem::createNew).
struct TemporaryFile {
    std::filesystem::path path;
    FileHandle handle;
};
FileResult<TemporaryFile> createTemporaryIn(FileSystem& fs, const std::filesystem::path& folder,
                                            const std::filesystem::path& like);

// Names an open file of createNameless with a fresh temporary name of the folder.
FileResult<std::filesystem::path> nameTemporaryIn(FileSystem& fs, FileHandle file,
                                                  const std::filesystem::path& folder);

// Removes the temporary files of the folder whose process no longer runs (a killed save left
// them), never one of the files in `keep` (compared by name), once the folder's interrupted
// commits are settled.
void removeStaleTemporaries(FileSystem& fs, const std::filesystem::path& folder,
                            std::span<const std::filesystem::path> keep);

// Replaces a file safely: the new content goes to a temporary file of a fresh name in the
// target's folder, is flushed to disk, and is renamed over the target (the real file behind a
// symbolic link, keeping its permissions and owner) by commit(). Until then the target is
// untouched; a replacement that is not committed removes its temporary file.
class SafeReplacement {
public:
    // The target must be a regular file that is not read-only, or absent. `like` gives the
    // permissions when the
    // target does not exist yet; `reads` are the files the operation reads, which the removal
    // of stale temporary files leaves alone.
    static FileResult<SafeReplacement> begin(FileSystem& fs, const std::filesystem::path& target,
                                             const std::filesystem::path& like = {},
                                             std::span<const std::filesystem::path> reads = {});

    SafeReplacement(SafeReplacement&& other) noexcept;
    SafeReplacement& operator=(SafeReplacement&&) = delete;
    SafeReplacement(const SafeReplacement&) = delete;
    SafeReplacement& operator=(const SafeReplacement&) = delete;
    ~SafeReplacement();

    FileResult<void> write(std::span<const char> bytes);
    // Appends up to `length` bytes of the open file from the offset (FileSystem::copyData);
    // returns how many were copied.
    FileResult<std::uint64_t> copyFrom(FileHandle file, std::uint64_t offset, std::uint64_t length);
    // How many bytes have been written so far.
    std::uint64_t written() const { return written_; }
    // Flushes and closes the temporary file, so it holds the whole new content on disk.
    // A failure abandons the replacement.
    FileResult<void> finish();
    // Finishes when not done yet, then renames the temporary file over the target.
    FileResult<void> commit();

    // Commits all or none, in their order: when a rename fails, the targets renamed before it
    // are put back as they were (their old content is kept under second names until all are
    // in place). The renames are journalled first, so a run killed among them is finished by
    // the next one (settleInterruptedCommits).
    friend FileResult<void> commitTogether(std::span<SafeReplacement* const> replacements);

private:
    SafeReplacement(FileSystem& fs, std::filesystem::path target, std::filesystem::path temporary,
                    bool targetExisted, FileHandle handle);
    void abandon();
    void startWriting();

    FileSystem* fs_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool targetExisted_;
    FileHandle handle_;
    bool open_ = true;
    bool finished_ = false;
    bool pending_ = true; // the temporary file exists and has not been renamed
    std::uint64_t written_ = 0;
    std::uint64_t writing_ = 0; // the bytes before this are on their way to the disk
};

// Commits all or none: when a later rename fails, the targets renamed before it are put back.
FileResult<void> commitTogether(std::span<SafeReplacement* const> replacements);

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
