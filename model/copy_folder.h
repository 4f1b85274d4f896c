#pragma once

#include "model/file_system.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace tavrin {

// The answers to "replace this file?".
enum class ReplaceAnswer { Yes, YesToAll, No, Cancel };

// The person behind a copy: asked before the destination folder is created and before each
// existing file is replaced, told before each file (so a long copy can show how far it is and
// be cancelled) and of each file that could not be copied.
class CopyQuestions {
public:
    virtual ~CopyQuestions() = default;

    virtual bool createFolder(const std::filesystem::path& folder) = 0;
    virtual ReplaceAnswer replaceFile(const std::filesystem::path& existing) = 0;
    // Before file `index` (from 0) of `count`; false cancels the copy.
    virtual bool copying(std::size_t index, std::size_t count,
                         const std::filesystem::path& file) = 0;
    virtual void failed(const std::filesystem::path& file, std::error_code error) = 0;
};

enum class NotCopiedReason {
    FolderNotCreated, // the destination folder was missing and not to be created
    ReplaceRefused,   // "replace?" answered No
    Cancelled,        // the copy was cancelled before this file
    Failed,           // the system refused a step; see the error
    NotKept,          // the file it would replace could not be kept first
    Link,             // a symbolic link, never followed
    SpecialFile,      // neither a regular file nor a folder (a FIFO, a device, a socket)
    TargetNotRegular, // the destination's entry of that name is a link or no regular file
    DiskFull,         // no space was left: the copy stopped at this file
};

struct NotCopied {
    std::filesystem::path file; // the source file, or the folder the copy stopped at
    NotCopiedReason reason{};
    std::error_code error; // Failed, NotKept and DiskFull
};

struct CopyRequest {
    std::filesystem::path source;      // the folder whose own files are copied
    std::filesystem::path destination; // the folder they are copied into
    // When not empty, each file about to be replaced is first copied into this folder, which
    // is created when the first one is kept.
    std::filesystem::path keepReplacedIn;
};

struct CopyOutcome {
    std::size_t asked = 0;                     // files, links and special files of the source
    std::vector<std::filesystem::path> copied; // files written into the destination
    std::vector<std::filesystem::path> kept;   // files written into keepReplacedIn
    std::optional<NotCopied> firstNotCopied;   // empty when everything was copied
    std::size_t skipped = 0; // links and special files, of the source or in the way
    bool complete() const { return !firstNotCopied; }
};

// Whether the failure means the disk (or the user's quota on it) is full.
bool isDiskFull(std::error_code error);

// The entries directly in the folder that are not folders, sorted by name, without
// following a symbolic link; none when the folder cannot be read. Temporary files of a
// safe replacement (isTemporaryName) are left out: they are no one's characters.
struct FolderEntry {
    std::filesystem::path path;
    EntryKind kind; // RegularFile, or Other for a link or a special file
    bool link = false;
};
std::vector<FolderEntry> entriesOfFolder(const std::filesystem::path& folder);

// The regular files of entriesOfFolder.
std::vector<std::filesystem::path> filesOfFolder(const std::filesystem::path& folder);

// The ordinary files of the folder: regular and not hidden (a name starting with a dot).
std::size_t countOrdinaryFiles(const std::filesystem::path& folder);

// Copies the source folder's own regular files into the destination folder, asking before it
// creates the folder and before it replaces a file, keeping each file's modification time.
// Links and special files are neither followed nor written through. Files only in the
// destination are left alone. Each file is replaced safely (written under a temporary name,
// flushed, renamed over the old one; one whose name is not taken yet, in a copy of many, is
// written without a name where the system allows, flushed, then named), so whenever the copy
// is stopped every file is the old one (or absent) or the new one; files go in batches that
// share one flush, so a copy costs the same per file whether it copies ten files or thousands.
// A full disk stops the copy at that file.
CopyOutcome copyFolderFiles(FileSystem& fs, const CopyRequest& request, CopyQuestions& questions);

} // namespace tavrin
