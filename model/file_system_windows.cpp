// The Windows file layer: wide-character paths, so every name the file system holds can be
// reached, and the replacement in one MoveFileExW step.
#include "model/file_system.h"
#include "model/path_text.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin {
namespace {

// The failures POSIX knows as well read as they do there; the rest in the system's own words.
std::error_code windowsError(DWORD code) {
    // Callers compare results with std::errc values, so these codes become generic errors;
    // openRead depends on that to tell a missing or denied file from the rest. A name Windows
    // cannot hold cannot exist, so it counts as missing.
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}

// The default argument is evaluated at each call, so failure() must directly follow the system
// call that failed. Where another one comes between, the code is saved first and passed in, as
// flushFiles does around CloseHandle.
std::unexpected<std::error_code> failure(DWORD code = GetLastError()) {
    return std::unexpected(windowsError(code));
}

// A chunk of a read or write: a DWORD counts its bytes.
DWORD chunkOf(std::size_t left) {
    // Caps the count instead of letting the cast drop high bits. With 5368709120 bytes left the
    // first chunk is 4294967295 bytes and the next 1073741825, if the system moves each in full;
    // the loops in readAt and write go by what was really moved.
    return static_cast<DWORD>(std::min<std::size_t>(left, std::numeric_limits<DWORD>::max()));
}

bool isFolder(const std::filesystem::path& file) {
    // Asked by path, since openRegular calls this after its open was denied and has no handle. A
    // path that cannot be looked at counts as no folder, and the denial then stands.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Only a regular file is read or written: not a folder, a link, a device or a pipe.
std::optional<std::error_code> refusedUnlessRegular(HANDLE handle) {
    // The type comes first because a pipe has no file information to ask for. The handle is asked
    // and not the path, so the answer holds for the file really opened even if the name changes
    // meanwhile. A returned value is the reason to refuse; nullopt accepts.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return std::make_error_code(std::errc::invalid_argument);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return windowsError(GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// Opens with the given access; a handle that is not a regular file is closed again.
FileResult<HANDLE> openRegular(const std::filesystem::path& file, DWORD access, DWORD share,
                               DWORD disposition, DWORD flags) {
    // Attributes and flags share one argument; 0 means neither was asked for. No caller passes
    // FILE_FLAG_BACKUP_SEMANTICS, so Windows denies the open of a folder instead of giving a
    // handle to it.
    HANDLE handle = CreateFileW(file.c_str(), access, share, nullptr, disposition,
                                flags ? flags : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Saved before isFolder, whose own system call may overwrite it. The folder is told apart
        // here because its denial would otherwise look like a matter of permissions.
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED && isFolder(file))
            return std::unexpected(std::make_error_code(std::errc::is_a_directory));
        return failure(error);
    }
    if (const auto refused = refusedUnlessRegular(handle)) {
        CloseHandle(handle);
        return std::unexpected(*refused);
    }
    return handle;
}

// Callers hold plain numbers, and a map keeps the HANDLE behind each. openRead and createNew give
// a number out, the reading, writing, flushing and time calls look it up, and close takes it out
// again. To replace a file the order is createNew, write, flush, close, rename: the new file is
// opened without sharing, so it cannot be moved before it is closed.
class WindowsFileSystem final : public FileSystem {
public:
    FileResult<FileHandle> openRead(const std::filesystem::path& file) override {
        // Looked at before the open, so that a device or a pipe is never opened at all.
        if (auto kind = kindOf(file); kind && *kind == EntryKind::Other)
            return std::unexpected(notRegularFileError());
        // Others may go on reading and writing; sharing deletion lets a replacement take the
        // name while a reader still holds the old file.
        auto opened =
            openRegular(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        OPEN_EXISTING, 0);
        // A missing file and a denied one keep their own error; the rest, such as a folder that
        // took the name after kindOf looked, reads as not a regular file. If kindOf itself failed,
        // the open still ran and its outcome counts.
        if (!opened && opened.error() != std::errc::no_such_file_or_directory &&
            opened.error() != std::errc::permission_denied)
            return std::unexpected(notRegularFileError());
        return adopt(std::move(opened));
    }

    FileResult<std::uint64_t> size(FileHandle file) override {
        LARGE_INTEGER length{};
        if (!GetFileSizeEx(handleOf(file), &length))
            return failure();
        return static_cast<std::uint64_t>(length.QuadPart);
    }

    FileResult<std::size_t> readAt(FileHandle file, std::uint64_t offset,
                                   std::span<char> into) override {
        std::size_t done = 0;
        while (done < into.size()) {
            // Each ReadFile is given its own position, split into two halves: 4294967301 becomes
            // Offset 5 and OffsetHigh 1. The result therefore does not depend on where an earlier
            // read left the handle.
            OVERLAPPED at{};
            const std::uint64_t position = offset + done;
            at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
            at.OffsetHigh = static_cast<DWORD>(position >> 32);
            DWORD got = 0;
            if (!ReadFile(handleOf(file), into.data() + done, chunkOf(into.size() - done), &got,
                          &at)) {
                // With a position given, a read at the end can fail with this code rather than
                // succeed with 0 bytes. Both end the loop without an error, so a count below
                // into.size() means the file ended there.
                if (GetLastError() == ERROR_HANDLE_EOF)
                    break;
                return failure();
            }
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    FileResult<FileHandle> createNew(const std::filesystem::path& file,
                                     const std::filesystem::path& like) override {
        // Not read-only: a read-only file is never replaced, and a copy saved under a new name
        // from one must stay writable for the next save.
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        // Stays 0 when `like` is empty, missing or a folder, and openRegular then makes a normal
        // file. A model that is read-only, hidden and archive, 0x23, gives 0x22 once masked with
        // kept.
        DWORD attributes = 0;
        if (!like.empty())
            if (const DWORD model = GetFileAttributesW(like.c_str());
                model != INVALID_FILE_ATTRIBUTES && !(model & FILE_ATTRIBUTE_DIRECTORY))
                attributes = model & kept;
        // CREATE_NEW fails on any entry of the name, a link included, so the file written is
        // always one this call made.
        return adopt(openRegular(file, GENERIC_WRITE, 0, CREATE_NEW, attributes));
    }

    FileResult<void> write(FileHandle file, std::span<const char> bytes) override {
        std::size_t done = 0;
        // No position is passed, so bytes go where the last write on this handle ended and
        // successive calls append in order. When a later chunk fails, earlier ones are already in
        // the file and the result does not say how many.
        while (done < bytes.size()) {
            DWORD put = 0;
            if (!WriteFile(handleOf(file), bytes.data() + done, chunkOf(bytes.size() - done), &put,
                           nullptr))
                return failure();
            done += put;
        }
        return {};
    }

    FileResult<void> flush(FileHandle file) override {
        if (!FlushFileBuffers(handleOf(file)))
            return failure();
        return {};
    }

    FileResult<void> close(FileHandle file) override {
        // The number leaves the map before the handle is closed, so it is spent even if
        // CloseHandle fails, and a second close of it reports ERROR_INVALID_HANDLE.
        HANDLE handle = release(file);
        if (handle == INVALID_HANDLE_VALUE || !CloseHandle(handle))
            return failure(handle == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : GetLastError());
        return {};
    }

    FileResult<void> rename(const std::filesystem::path& from,
                            const std::filesystem::path& to) override {
        // The result is false when it holds an error, so this returns the reason for refusing and
        // goes on otherwise.
        if (auto refused = refusedReplacement(to); !refused)
            return refused;
        // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so both paths must lie on
        // the same one; a copy would not be a single step.
        if (!MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return failure();
        return {};
    }

    FileResult<void> remove(const std::filesystem::path& file) override {
        if (!DeleteFileW(file.c_str()))
            return failure();
        return {};
    }

    FileResult<void> link(const std::filesystem::path& from,
                          const std::filesystem::path& to) override {
        // The system call takes the new name first, the reverse of this method. It fails when `to`
        // exists, so a link does not replace a file.
        if (!CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
            return failure();
        return {};
    }

    FileResult<EntryKind> kindOf(const std::filesystem::path& entry) override {
        // This describes a link itself and not its target, so a link comes out as Other.
        const DWORD attributes = GetFileAttributesW(entry.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            // Only these two codes are taken as absence. Others, such as denied access, stay
            // errors, so an entry that cannot be seen is not mistaken for a free name.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return EntryKind::Absent;
            return failure(error);
        }
        constexpr DWORD notRegular =
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        return (attributes & notRegular) ? EntryKind::Other : EntryKind::RegularFile;
    }

    FileResult<bool> isReadOnly(const std::filesystem::path& file) override {
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return failure();
        return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }

    FileResult<std::vector<std::string>> namesIn(const std::filesystem::path& folder) override {
        std::vector<std::string> names;
        std::error_code error;
        // A failed open or step turns the iterator into the end one, so the loop stops and the
        // check after it reports the error. The names gathered until then are dropped, and a
        // partial list is not returned.
        for (std::filesystem::directory_iterator it(folder, error), end; it != end;
             it.increment(error)) {
            if (error)
                break;
            names.push_back(utf8Of(it->path().filename()));
        }
        if (error)
            return std::unexpected(error);
        return names;
    }

    // MOVEFILE_WRITE_THROUGH has already made the rename reach the disk.
    FileResult<void> flushFolder(const std::filesystem::path&) override { return {}; }

    FileResult<std::int64_t> modifiedTime(FileHandle file) override {
        FILETIME written{};
        if (!GetFileTime(handleOf(file), nullptr, nullptr, &written))
            return failure();
        // The raw FILETIME count of 100-nanosecond steps, not a Unix time: high half 1 and low
        // half 5 give 4294967301. setModifiedTime splits it the same way, so a value read here can
        // be given back unchanged.
        return static_cast<std::int64_t>((std::uint64_t{written.dwHighDateTime} << 32) |
                                         written.dwLowDateTime);
    }

    FileResult<void> setModifiedTime(FileHandle file, std::int64_t time) override {
        const auto value = static_cast<std::uint64_t>(time);
        const FILETIME written{static_cast<DWORD>(value & 0xffffffffU),
                               static_cast<DWORD>(value >> 32)};
        // Needs a number from createNew: a handle from openRead has read access only, and Windows
        // refuses to set times through it.
        if (!SetFileTime(handleOf(file), nullptr, nullptr, &written))
            return failure();
        return {};
    }

    // Windows flushes a file only through a handle of it.
    FileResult<void> flushFiles(std::span<const std::filesystem::path> files) override {
        for (const std::filesystem::path& file : files) {
            // Flushing needs write access, though nothing is written. The files are taken in order
            // and the first failure ends the call, so later ones are not flushed by it.
            auto opened = openRegular(file, GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      OPEN_EXISTING, 0);
            if (!opened)
                return std::unexpected(opened.error());
            const bool flushed = FlushFileBuffers(*opened);
            const DWORD error = GetLastError();
            CloseHandle(*opened);
            if (!flushed)
                return failure(error);
        }
        return {};
    }

    std::uint64_t processId() override { return GetCurrentProcessId(); }

    bool processRunning(std::uint64_t id) override {
        // Process numbers are DWORDs. Without the upper check 4294967300 would be cut to 4 and the
        // answer would be about another process.
        if (id == 0 || id > std::numeric_limits<DWORD>::max())
            return false;
        HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
        if (process == nullptr)
            return GetLastError() == ERROR_ACCESS_DENIED; // another user's process runs
        DWORD code = 0;
        // An ended process can still be opened while someone holds a handle to it, so the open
        // alone does not prove that it runs.
        const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
        CloseHandle(process);
        return running;
    }

private:
    // A read-only file, and a file another program holds open without letting it be deleted
    // (the game, while it runs), are not replaced: the replacement fails before anything has
    // changed, the same with every file system (some let an administrator replace either).
    static FileResult<void> refusedReplacement(const std::filesystem::path& file) {
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return failure(ERROR_ACCESS_DENIED);
        // Nothing is deleted; the access is only asked for. The open succeeds beside holders that
        // share deletion, such as a reader from openRead, and fails beside one that does not.
        // FILE_FLAG_OPEN_REPARSE_POINT makes it probe a link itself and not its target.
        HANDLE probe = CreateFileW(file.c_str(), DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // Nothing has the name yet, so there is nothing to protect and rename may go on.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return {};
            return failure(error);
        }
        CloseHandle(probe);
        return {};
    }

    FileResult<FileHandle> adopt(FileResult<HANDLE> opened) {
        // A failed open takes no number; its error passes through unchanged.
        if (!opened)
            return std::unexpected(opened.error());
        const std::lock_guard lock(mutex_);
        const FileHandle file = next_++;
        handles_.emplace(file, *opened);
        return file;
    }

    HANDLE handleOf(FileHandle file) {
        // The lock covers the lookup alone, so a slow read of one file does not hold up the
        // others. An unknown or closed number gives INVALID_HANDLE_VALUE, and the caller's file
        // call then fails.
        const std::lock_guard lock(mutex_);
        const auto found = handles_.find(file);
        return found == handles_.end() ? INVALID_HANDLE_VALUE : found->second;
    }

    HANDLE release(FileHandle file) {
        const std::lock_guard lock(mutex_);
        const auto found = handles_.find(file);
        if (found == handles_.end())
            return INVALID_HANDLE_VALUE;
        HANDLE handle = found->second;
        handles_.erase(found);
        return handle;
    }

    // Guards handles_ and next_.
    std::mutex mutex_;
    std::map<FileHandle, HANDLE> handles_;
    // Only grows, so the number of a closed file is not given out again and cannot reach a newer
    // one.
    FileHandle next_ = 0;
};

} // namespace

FileSystem& realFileSystem() {
    // Made on the first call and shared by the whole process. A number means something only to the
    // object that gave it out, so one object lets it be used anywhere.
    static WindowsFileSystem fs;
    return fs;
}

} // namespace tavrin
