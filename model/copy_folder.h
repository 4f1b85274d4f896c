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
};

struct NotCopied {
    std::filesystem::path file; // the source file, or the folder the copy stopped at
    NotCopiedReason reason{};
    std::error_code error; // Failed and NotKept
};

struct CopyRequest {
    std::filesystem::path source;      // the folder whose own files are copied
    std::filesystem::path destination; // the folder they are copied into
    // When not empty, each file about to be replaced is first copied into this folder, which
    // is created when the first one is kept.
    std::filesystem::path keepReplacedIn;
};

struct CopyOutcome {
    std::size_t asked = 0;                     // files of the source folder
    std::vector<std::filesystem::path> copied; // files written into the destination
    std::vector<std::filesystem::path> kept;   // files written into keepReplacedIn
    std::optional<NotCopied> firstNotCopied;   // empty when everything was copied
    bool complete() const { return !firstNotCopied; }
};

// The regular files directly in the folder (no subfolders), sorted by name; none when the
// folder cannot be read.
std::vector<std::filesystem::path> filesOfFolder(const std::filesystem::path& folder);

// The ordinary files of the folder: regular and not hidden (a name starting with a dot).
std::size_t countOrdinaryFiles(const std::filesystem::path& folder);

// Copies one file safely: into a temporary file of a unique name in the target's folder, which
// is flushed and renamed over the target, so the target is either the old file or the new one.
FileResult<void> copyFileSafely(FileSystem& fs, const std::filesystem::path& from,
                                const std::filesystem::path& to);

// Copies the source folder's own files into the destination folder, asking before it creates
// the folder and before it replaces a file. Files only in the destination are left alone.
CopyOutcome copyFolderFiles(FileSystem& fs, const CopyRequest& request, CopyQuestions& questions);

} // namespace tavrin
