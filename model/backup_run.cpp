/*
 * Backs up the characters folder and restores it, asking first and reporting at the end. Both
 * directions run through copyAndTell and differ only in source, target and the Words they pass.
 * The files a copy replaces go into a time-stamped folder, previous-* or replaced-*, which lies
 * inside the backup folder in either case. After a complete copy the oldest of these are removed.
 * The copying itself is left to the job's copy function, and the messages go to the job's prompts.
 */
#include "model/backup_run.h"

#include "model/path_lookup.h"
#include "model/path_text.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string_view>
#include <tuple>
#include <vector>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrevious = "previous-";
constexpr std::string_view kReplaced = "replaced-";
constexpr std::size_t kStampLength = 19; // yyyy-MM-ddTHH-mm-ss

std::string shown(const fs::path& path) {
    // make_preferred changes the path it is called on, so a copy is converted.
    fs::path native = path;
    return utf8Of(native.make_preferred());
}

std::string nameOf(const fs::path& path) {
    return utf8Of(path.filename());
}

// The local time as a folder name takes it: yyyy-MM-ddTHH-mm-ss.
std::string stampOf(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[32] = {};
    // The stamp has no colons, which Windows file names do not allow, and its fixed width lets
    // generationsOf cut it out by length.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", &local);
    return text;
}

// A folder for the files one copy replaces, named by when it ran, never one in use.
fs::path keptFolder(const fs::path& backup, std::string_view kind,
                    std::chrono::system_clock::time_point now) {
    const std::string stamp = std::string(kind) + stampOf(now);
    fs::path folder = backup / stamp;
    std::error_code error;
    // Two copies in one second share a stamp, so the second gets "-2" and the third "-3".
    // symlink_status does not follow links, so even a dangling link counts as a name in use. Only
    // the name is chosen here; no folder is created.
    for (int n = 2; fs::exists(fs::symlink_status(folder, error)); ++n)
        folder = backup / (stamp + "-" + std::to_string(n));
    return folder;
}

// A kept folder's place among those of its kind: its time, then its "-2" number.
struct Generation {
    fs::path folder;
    std::string stamp;
    // Stays 1 for a name without a suffix, which places it before the "-2" of the same second.
    int number = 1;
};

// The kept folders of both kinds, each kind oldest first, from one listing of the backup
// folder (which holds every backed-up file too).
struct Generations {
    std::vector<Generation> previous;
    std::vector<Generation> replaced;
};

// Finds the kept folders by name and type alone. A backup folder that cannot be opened, such as
// one not made yet, yields two empty lists, so the callers need no check of their own.
Generations generationsOf(const fs::path& backup) {
    Generations found;
    std::error_code error;
    for (fs::directory_iterator it(backup, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool previous = name.starts_with(kPrevious);
        if (!previous && !name.starts_with(kReplaced))
            continue;
        const std::size_t kindLength = previous ? kPrevious.size() : kReplaced.size();
        // Too short to hold a full stamp; the substr calls below rely on this length.
        if (name.size() < kindLength + kStampLength)
            continue;
        // The entry's own type, read with the folder: a link is no kept folder.
        if (it->is_symlink(error) || !it->is_directory(error))
            continue;
        Generation generation{it->path(), name.substr(kindLength, kStampLength)};
        const std::string_view rest = std::string_view(name).substr(kindLength + kStampLength);
        if (!rest.empty()) {
            // For "previous-2024-05-01T10-20-30-2" the rest is "-2" and the number becomes 2. The
            // dash must come first and the digits must run to the end, so folders ending in "-" or
            // "-2x" are passed over and do not count as generations.
            const auto [stop, failed] =
                std::from_chars(rest.data() + 1, rest.data() + rest.size(), generation.number);
            if (rest[0] != '-' || failed != std::errc() || stop != rest.data() + rest.size())
                continue;
        }
        (previous ? found.previous : found.replaced).push_back(std::move(generation));
    }
    for (std::vector<Generation>* kind : {&found.previous, &found.replaced})
        std::ranges::sort(*kind, [](const Generation& a, const Generation& b) {
            // Stamps run from year to second at fixed widths, so text order is time order; the
            // numbers compare as integers, which puts "-10" after "-9".
            return std::tie(a.stamp, a.number) < std::tie(b.stamp, b.number);
        });
    return found;
}

// Only the newest generations of each kind stay.
void removeOldGenerations(const fs::path& backup) {
    // The lists are oldest first, so the folders to remove are at the front: with 12 folders and
    // 10 kept, indexes 0 and 1 go. Adding kKeptGenerations to i, instead of subtracting it from
    // size(), keeps the unsigned arithmetic from wrapping when there are fewer than ten.
    const Generations generations = generationsOf(backup);
    for (const std::vector<Generation>* kind : {&generations.previous, &generations.replaced})
        for (std::size_t i = 0; i + kKeptGenerations < kind->size(); ++i) {
            std::error_code error;
            // A failure is ignored: the folder stays, and the next complete copy tries again.
            fs::remove_all((*kind)[i].folder, error);
        }
}

// What killed copies left in the kept folders (the backup folder's own, the copy removes).
void removeStaleKeptTemporaries(FileSystem& fs, const fs::path& backup) {
    const Generations generations = generationsOf(backup);
    for (const std::vector<Generation>* kind : {&generations.previous, &generations.replaced})
        for (const Generation& generation : *kind)
            removeStaleTemporaries(fs, generation.folder, {});
}

std::string reasonText(const NotCopied& notCopied) {
    switch (notCopied.reason) {
    case NotCopiedReason::FolderNotCreated:
        return "the folder it goes into was not created";
    case NotCopiedReason::ReplaceRefused:
        return "the file there was not to be replaced";
    case NotCopiedReason::Cancelled:
        return "the copy was cancelled";
    case NotCopiedReason::Failed:
        return describeFailure(notCopied.file, notCopied.error);
    case NotCopiedReason::NotKept:
        return "the file it would replace could not be kept: " +
               describeFailure(notCopied.file, notCopied.error);
    case NotCopiedReason::Link:
        return "a symbolic link, which is not followed";
    case NotCopiedReason::SpecialFile:
        return "not a regular file";
    case NotCopiedReason::TargetNotRegular:
        return "what it would replace is a link or not a regular file";
    case NotCopiedReason::DiskFull:
        return "the disk is full, so the copy stopped there";
    }
    // Reached only by a value with no case above; without a default label, compilers can warn
    // about a reason that has no text.
    return {};
}

// A copy that did not do all it was asked says so, never the success message.
std::string notCompleteText(std::string_view what, const CopyOutcome& outcome) {
    // Needs firstNotCopied to be set; copyAndTell calls this only when the outcome is not
    // complete.
    const NotCopied& first = *outcome.firstNotCopied;
    std::string text = "Not all character files have been " + std::string(what) +
                       ".\r\n"
                       "Files copied: " +
                       std::to_string(outcome.copied.size()) + " of " +
                       std::to_string(outcome.asked) +
                       ".\r\n"
                       "First not copied: " +
                       nameOf(first.file) + " (" + reasonText(first) + ").";
    if (outcome.skipped > 0)
        text += "\r\nLinks and special files skipped: " + std::to_string(outcome.skipped) + ".";
    return text;
}

struct Words {
    std::string_view question;      // Are you sure you want to <question> all character files?
    std::string_view questionTitle; // <question>?
    std::string_view done;          // All character files have been <done>!
    std::string_view doneTitle;     // CHARACTERS <doneTitle>
    std::string_view notCompleteTitle;
    std::string_view kind; // of the kept folder
};

constexpr Words kBackupWords{"BACKUP", "BACKUP?", "BACKED UP", "BACKED UP", "BACKUP NOT COMPLETE",
                             kPrevious};
constexpr Words kRestoreWords{"RESTORE", "RESTORE?", "RESTORED", "RESTORED", "RESTORE NOT COMPLETE",
                              kReplaced};

bool confirmed(const BackupJob& job, const Words& words) {
    return job.prompts.confirm(
        {"Are you sure you want to " + std::string(words.question) + " all character files?",
         std::string(words.questionTitle)});
}

// The backup folder is passed apart from the source and the target because the kept folder lies in
// it in both directions: for a backup it is the target, for a restore the source.
BackupEnd copyAndTell(const BackupJob& job, const Words& words, const fs::path& from,
                      const fs::path& to, const fs::path& backup) {
    removeStaleKeptTemporaries(job.fs, backup);
    const CopyOutcome outcome = job.copy({from, to, keptFolder(backup, words.kind, job.now)});
    BackupMessage message;
    if (outcome.complete()) {
        message = {"All character files have been " + std::string(words.done) + "!",
                   "CHARACTERS " + std::string(words.doneTitle)};
    } else {
        message = {notCompleteText(words.done, outcome), std::string(words.notCompleteTitle),
                   BackupIcon::Exclamation};
    }
    // The folder's name is taken from the first kept file's parent; when nothing was replaced
    // there is none to show.
    if (!outcome.kept.empty())
        message.text +=
            "\r\nThe files it replaced are kept in " + shown(outcome.kept.front().parent_path());
    // Old generations go only after a complete copy, so a run of failed attempts cannot push out
    // the older kept files. The folder this copy has just filled counts among those that stay.
    if (outcome.complete())
        removeOldGenerations(backup);
    job.prompts.tell(message);
    return outcome.complete() ? BackupEnd::Complete : BackupEnd::NotComplete;
}

} // namespace

fs::path backupFolderOf(const fs::path& characters) {
    return findIgnoringCase(characters.parent_path(), "CharactersBACKUP");
}

BackupMessage folderQuestion(const fs::path& folder) {
    return {"The folder \"" + shown(folder) +
                "\" does not exist.\r\n"
                "Do you want to create it?",
            "Confirm Folder Create", BackupIcon::Exclamation};
}

BackupMessage replaceQuestion(const fs::path& existing) {
    return {"This folder already contains a file named \"" + nameOf(existing) +
                "\".\r\n"
                "Do you want to replace the existing file?",
            "Confirm File Replace", BackupIcon::Exclamation};
}

BackupMessage copyFailure(const fs::path& file, std::error_code error) {
    return {"Cannot copy \"" + nameOf(file) + "\".\r\n" + describeFailure(file, error),
            "Error Copying File", BackupIcon::Critical};
}

BackupEnd backUpCharacters(const BackupJob& job) {
    // Declining returns before the backup folder is even looked up, so nothing on disk changes.
    if (!confirmed(job, kBackupWords))
        return BackupEnd::Declined;
    const fs::path backup = backupFolderOf(job.characters);
    return copyAndTell(job, kBackupWords, job.characters, backup, backup);
}

BackupEnd restoreCharacters(const BackupJob& job) {
    if (!confirmed(job, kRestoreWords))
        return BackupEnd::Declined;
    const fs::path backup = backupFolderOf(job.characters);
    // An empty backup ends here, before the copy starts, so the characters folder is left as it
    // is.
    if (countOrdinaryFiles(backup) == 0) {
        job.prompts.tell({"There is currently nothing to restore!\r\n", {}});
        return BackupEnd::NothingToRestore;
    }
    return copyAndTell(job, kRestoreWords, backup, job.characters, backup);
}

} // namespace tavrin
