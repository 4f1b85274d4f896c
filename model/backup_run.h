#pragma once

#include "model/copy_folder.h"
#include "model/file_system.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace tavrin {

enum class BackupIcon { None, Exclamation, Critical };

// A message of a backup or a restore, the same in the window and from tavrin-cli.
struct BackupMessage {
    std::string text;  // UTF-8, lines parted by CR LF
    std::string title; // empty: the application's title
    BackupIcon icon = BackupIcon::None;
};

// The person behind a backup or a restore: asked Yes or No (No the default), and told.
class BackupPrompts {
public:
    virtual ~BackupPrompts() = default;
    virtual bool confirm(const BackupMessage& question) = 0;
    virtual void tell(const BackupMessage& message) = 0;
};

// Copies as the platform does, with its questions.
using CopyFiles = std::function<CopyOutcome(const CopyRequest&)>;

enum class BackupEnd { Declined, NothingToRestore, Complete, NotComplete };

// What a backup or a restore works with.
struct BackupJob {
    FileSystem& fs;
    BackupPrompts& prompts;
    CopyFiles copy;
    std::filesystem::path characters;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// How many of the newest previous-* folders, and of the replaced-* folders, a backup folder
// keeps; older ones go after a backup or restore that did all it was asked.
inline constexpr std::size_t kKeptGenerations = 10;

// CharactersBACKUP beside the characters folder, found without regard to case.
std::filesystem::path backupFolderOf(const std::filesystem::path& characters);

// The copy's questions and its error message.
BackupMessage folderQuestion(const std::filesystem::path& folder);
BackupMessage replaceQuestion(const std::filesystem::path& existing);
BackupMessage copyFailure(const std::filesystem::path& file, std::error_code error);

// Copies the characters folder's own files into CharactersBACKUP, first keeping each backed-up
// file it replaces in CharactersBACKUP/previous-<time>.
BackupEnd backUpCharacters(const BackupJob& job);

// Copies CharactersBACKUP's own files back, first keeping each file it replaces in
// CharactersBACKUP/replaced-<time>.
BackupEnd restoreCharacters(const BackupJob& job);

} // namespace tavrin
