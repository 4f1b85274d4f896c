#include "model/copy_folder.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A batch ends at whichever comes first; one flush then serves all its files, and the data
// it waits for stays bounded.
constexpr std::size_t kBatchFiles = 10000;
constexpr std::uint64_t kBatchBytes = 64U << 20;

std::error_code errorOf(std::errc code) {
    return std::make_error_code(code);
}

// One file written under its temporary name, waiting for the batch's flush and rename. When
// the file it replaces is kept, `kept` is where: already a second name of the old file
// (`keptCopy` empty), or a copy under `keptCopy` to be renamed there first.
struct Pending {
    fs::path source;
    fs::path target;
    fs::path temporary;
    fs::path kept;
    fs::path keptCopy;
};

// One copy in progress: its outcome and whether every remaining file is to be replaced.
class FolderCopy {
public:
    FolderCopy(FileSystem& fs, const CopyRequest& request, CopyQuestions& questions)
        : fs_(fs), request_(request), questions_(questions), buffer_(kCopyBlockSize) {}

    CopyOutcome run() {
        std::error_code error;
        if (!fs::is_directory(request_.source, error)) {
            fail(request_.source, NotCopiedReason::Failed,
                 error ? error : errorOf(std::errc::no_such_file_or_directory));
            return std::move(outcome_);
        }
        const std::vector<FolderEntry> entries = entriesOfFolder(request_.source);
        outcome_.asked = entries.size();
        if (entries.empty() || !destinationReady(entries.front().path))
            return std::move(outcome_);
        // Once for the whole copy: what killed copies left in the destination.
        std::vector<fs::path> sources;
        for (const FolderEntry& entry : entries)
            sources.push_back(entry.path);
        removeStaleTemporaries(fs_, request_.destination, sources);
        for (std::size_t i = 0; i < entries.size() && !stopped_; ++i) {
            if (!questions_.copying(i, entries.size(), entries[i].path)) {
                notCopied(entries[i].path, NotCopiedReason::Cancelled);
                break;
            }
            copyOne(entries[i]);
            if (batch_.size() >= kBatchFiles || batchBytes_ >= kBatchBytes)
                commitBatch();
        }
        commitBatch();
        return std::move(outcome_);
    }

private:
    // A destination that is missing stops the copy before its first file.
    bool destinationReady(const fs::path& firstFile) {
        std::error_code error;
        if (fs::is_directory(request_.destination, error))
            return true;
        if (!questions_.createFolder(request_.destination)) {
            notCopied(firstFile, NotCopiedReason::FolderNotCreated);
            return false;
        }
        fs::create_directories(request_.destination, error);
        if (error) {
            questions_.failed(request_.destination, error);
            notCopied(firstFile, NotCopiedReason::Failed, error);
            return false;
        }
        return true;
    }

    void copyOne(const FolderEntry& entry) {
        const fs::path& file = entry.path;
        if (entry.kind != EntryKind::RegularFile) {
            skip(file, entry.link ? NotCopiedReason::Link : NotCopiedReason::SpecialFile);
            return;
        }
        const fs::path target = request_.destination / file.filename();
        auto kind = fs_.kindOf(target);
        if (!kind) {
            fail(file, NotCopiedReason::Failed, kind.error());
            return;
        }
        if (*kind == EntryKind::Other) {
            skip(file, NotCopiedReason::TargetNotRegular);
            return;
        }
        Pending pending{file, target, {}, {}, {}};
        if (*kind == EntryKind::RegularFile) {
            const ReplaceAnswer answer =
                replaceAll_ ? ReplaceAnswer::Yes : questions_.replaceFile(target);
            if (answer == ReplaceAnswer::Cancel) {
                notCopied(file, NotCopiedReason::Cancelled);
                stopped_ = true;
                return;
            }
            if (answer == ReplaceAnswer::No) {
                notCopied(file, NotCopiedReason::ReplaceRefused);
                return;
            }
            replaceAll_ = replaceAll_ || answer == ReplaceAnswer::YesToAll;
            if (!request_.keepReplacedIn.empty() && !keep(pending))
                return;
        }
        auto temporary = writeCopy(file, request_.destination);
        if (!temporary) {
            drop(pending);
            fail(file,
                 isDiskFull(temporary.error()) ? NotCopiedReason::DiskFull
                                               : NotCopiedReason::Failed,
                 temporary.error());
            return;
        }
        pending.temporary = std::move(*temporary);
        batch_.push_back(std::move(pending));
    }

    // The old file, under a second name in the keep folder where the system allows (the
    // rename that replaces it then leaves that name the old content), else a copy of it.
    bool keep(Pending& pending) {
        std::error_code error;
        if (!keepFolderMade_)
            keepFolderMade_ = fs::create_directories(request_.keepReplacedIn, error) || !error;
        const fs::path kept = request_.keepReplacedIn / pending.target.filename();
        if (!error) {
            if (fs_.link(pending.target, kept)) {
                pending.kept = kept;
                return true;
            }
            auto copy = writeCopy(pending.target, request_.keepReplacedIn);
            if (copy) {
                pending.kept = kept;
                pending.keptCopy = std::move(*copy);
                return true;
            }
            error = copy.error();
        }
        fail(pending.source,
             isDiskFull(error) ? NotCopiedReason::DiskFull : NotCopiedReason::NotKept, error);
        return false;
    }

    void discard(fs::path& temporary) {
        if (!temporary.empty())
            (void)fs_.remove(std::exchange(temporary, {}));
    }

    // A file not to be replaced after all: its temporary files go, and the kept name too.
    void drop(Pending& pending) {
        discard(pending.temporary);
        if (pending.keptCopy.empty() && !pending.kept.empty())
            (void)fs_.remove(pending.kept);
        discard(pending.keptCopy);
    }

    // The file's content and modification time in a new temporary file of the folder, written
    // and closed but not flushed yet: that is the batch's.
    FileResult<fs::path> writeCopy(const fs::path& from, const fs::path& folder) {
        auto in = openForReading(fs_, from);
        if (!in)
            return std::unexpected(in.error());
        auto out = createTemporaryIn(fs_, folder, from);
        if (!out)
            return std::unexpected(out.error());
        OpenFile written(fs_, out->handle);
        auto done = copyContent(in->file.handle(), in->length, written.handle());
        if (done)
            done = written.close();
        if (done)
            done = in->file.close();
        if (!done) {
            (void)written.close();
            discard(out->path);
            return std::unexpected(done.error());
        }
        batchBytes_ += in->length;
        return std::move(out->path);
    }

    FileResult<void> copyContent(FileHandle from, std::uint64_t length, FileHandle to) {
        std::uint64_t at = 0;
        while (at < length) {
            const auto block = std::span(buffer_).first(
                static_cast<std::size_t>(std::min<std::uint64_t>(length - at, buffer_.size())));
            auto got = fs_.readAt(from, at, block);
            if (!got)
                return std::unexpected(got.error());
            if (auto put = fs_.write(to, block.first(*got)); !put)
                return put;
            at += *got;
            if (*got < block.size())
                break;
        }
        // A file cut short while it was read is not passed off as its copy.
        if (at != length)
            return std::unexpected(errorOf(std::errc::io_error));
        auto time = fs_.modifiedTime(from);
        if (!time)
            return std::unexpected(time.error());
        return fs_.setModifiedTime(to, *time);
    }

    // Flushes the batch's files at once, then puts each in place: the kept copies first, so
    // no file is replaced before what it replaces is kept.
    void commitBatch() {
        if (batch_.empty())
            return;
        std::vector<fs::path> written;
        for (const Pending& pending : batch_) {
            written.push_back(pending.temporary);
            if (!pending.keptCopy.empty())
                written.push_back(pending.keptCopy);
        }
        if (auto flushed = fs_.flushFiles(written); !flushed) {
            for (Pending& pending : batch_)
                drop(pending);
            fail(batch_.front().source,
                 isDiskFull(flushed.error()) ? NotCopiedReason::DiskFull : NotCopiedReason::Failed,
                 flushed.error());
            clearBatch();
            return;
        }
        bool keptAny = false;
        for (Pending& pending : batch_) {
            if (pending.keptCopy.empty())
                continue;
            if (auto renamed = fs_.rename(pending.keptCopy, pending.kept); !renamed) {
                pending.kept.clear();
                drop(pending);
                fail(pending.source, NotCopiedReason::NotKept, renamed.error());
                continue;
            }
            pending.keptCopy.clear();
            keptAny = true;
        }
        if (keptAny)
            (void)fs_.flushFolder(request_.keepReplacedIn);
        for (Pending& pending : batch_) {
            if (pending.temporary.empty())
                continue;
            if (auto renamed = fs_.rename(pending.temporary, pending.target); !renamed) {
                drop(pending);
                fail(pending.source, NotCopiedReason::Failed, renamed.error());
                continue;
            }
            outcome_.copied.push_back(pending.target);
            if (!pending.kept.empty())
                outcome_.kept.push_back(pending.kept);
        }
        // The new names are in place; a folder that cannot be flushed does not undo them.
        (void)fs_.flushFolder(request_.destination);
        clearBatch();
    }

    void clearBatch() {
        batch_.clear();
        batchBytes_ = 0;
    }

    void skip(const fs::path& file, NotCopiedReason reason) {
        ++outcome_.skipped;
        notCopied(file, reason);
    }

    // A full disk is told once, by the outcome, and stops the copy.
    void fail(const fs::path& file, NotCopiedReason reason, std::error_code error) {
        if (reason == NotCopiedReason::DiskFull)
            stopped_ = true;
        else
            questions_.failed(file, error);
        notCopied(file, reason, error);
    }

    void notCopied(const fs::path& file, NotCopiedReason reason, std::error_code error = {}) {
        if (!outcome_.firstNotCopied)
            outcome_.firstNotCopied = NotCopied{file, reason, error};
    }

    FileSystem& fs_;
    const CopyRequest& request_;
    CopyQuestions& questions_;
    CopyOutcome outcome_;
    std::vector<char> buffer_;
    std::vector<Pending> batch_;
    std::uint64_t batchBytes_ = 0;
    bool replaceAll_ = false;
    bool stopped_ = false;
    bool keepFolderMade_ = false;
};

} // namespace

bool isDiskFull(std::error_code error) {
    if (error == std::errc::no_space_on_device)
        return true;
#ifdef EDQUOT
    return error.category() == std::generic_category() && error.value() == EDQUOT;
#else
    return false;
#endif
}

std::vector<FolderEntry> entriesOfFolder(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // The types come with the folder's listing; only a link would be looked up, and its
        // own type is all that counts.
        const bool link = it->is_symlink(error);
        const bool folderEntry = !link && it->is_directory(error);
        const bool regular = !link && !folderEntry && it->is_regular_file(error);
        if (error)
            break;
        if (folderEntry || isTemporaryName(it->path().filename().string()))
            continue;
        entries.push_back({it->path(), regular ? EntryKind::RegularFile : EntryKind::Other, link});
    }
    std::ranges::sort(entries, {}, &FolderEntry::path);
    return entries;
}

std::vector<fs::path> filesOfFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (FolderEntry& entry : entriesOfFolder(folder))
        if (entry.kind == EntryKind::RegularFile)
            files.push_back(std::move(entry.path));
    return files;
}

std::size_t countOrdinaryFiles(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::ranges::count_if(filesOfFolder(folder), [](const fs::path& file) {
            return !file.filename().string().starts_with('.');
        }));
}

CopyOutcome copyFolderFiles(FileSystem& fs, const CopyRequest& request, CopyQuestions& questions) {
    return FolderCopy(fs, request, questions).run();
}

} // namespace tavrin
