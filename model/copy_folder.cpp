#include "model/copy_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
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

// Where the file system takes calls from several threads, a copy of this many files or more
// writes a few at a time: the folder's own changes (a new name, a rename) take turns anyway,
// but reading, writing, setting times and closing do not.
constexpr std::size_t kFilesForWriters = 32;
constexpr unsigned kWriters = 4;

// A file written without a name is flushed twice (its content, then its name): dearer than a
// rename where each file is flushed on its own, far cheaper where a batch is flushed at once.
constexpr std::size_t kFilesForNameless = 64;

// One file written, waiting for the batch's flush and its name: a temporary name to be renamed
// over the target, or, for a target that did not exist (`fresh`), where the system allows, a
// file without a name held open (`nameless`) to be named the target. When the file it replaces
// is kept, `kept` is where: already a second name of the old file (`keptCopy` empty), or a copy
// under `keptCopy` to be renamed there first.
struct Pending {
    fs::path source;
    fs::path target;
    bool fresh = false;
    fs::path temporary;
    FileHandle nameless = -1;
    fs::path kept;
    fs::path keptCopy;
    std::error_code writeError; // why a writer could not make the copy
};

FileResult<void> copyContent(FileSystem& fs, FileHandle from, std::uint64_t length, FileHandle to,
                             std::span<char> buffer) {
    std::uint64_t at = 0;
    while (at < length) {
        const auto block = buffer.first(
            static_cast<std::size_t>(std::min<std::uint64_t>(length - at, buffer.size())));
        auto got = fs.readAt(from, at, block);
        if (!got)
            return std::unexpected(got.error());
        if (auto put = fs.write(to, block.first(*got)); !put)
            return put;
        at += *got;
        if (*got < block.size())
            break;
    }
    // A file cut short while it was read is not passed off as its copy.
    if (at != length)
        return std::unexpected(errorOf(std::errc::io_error));
    auto time = fs.modifiedTime(from);
    if (!time)
        return std::unexpected(time.error());
    return fs.setModifiedTime(to, *time);
}

// The file's content and modification time in a new temporary file of the folder, written
// and closed but not flushed yet: that is the batch's. Its length is added to `bytes`.
FileResult<fs::path> writeTemporaryCopy(FileSystem& fs, const fs::path& from,
                                        const fs::path& folder, std::span<char> buffer,
                                        std::uint64_t& bytes) {
    auto in = openForReading(fs, from);
    if (!in)
        return std::unexpected(in.error());
    auto out = createTemporaryIn(fs, folder, from);
    if (!out)
        return std::unexpected(out.error());
    OpenFile written(fs, out->handle);
    auto done = copyContent(fs, in->file.handle(), in->length, written.handle(), buffer);
    if (done)
        done = written.close();
    if (done)
        done = in->file.close();
    if (!done) {
        (void)written.close();
        (void)fs.remove(out->path);
        return std::unexpected(done.error());
    }
    bytes += in->length;
    return std::move(out->path);
}

// The pending file's copy in the folder, not flushed yet: for a fresh target, without a name
// until the system first refuses one (then and for the rest of the copy, under a temporary
// name, as any other file).
FileResult<void> writeCopy(FileSystem& fs, Pending& pending, const fs::path& folder,
                           std::span<char> buffer, std::uint64_t& bytes,
                           std::atomic<bool>& namelessRefused) {
    if (pending.fresh && !namelessRefused) {
        auto in = openForReading(fs, pending.source);
        if (!in)
            return std::unexpected(in.error());
        auto out = fs.createNameless(folder, pending.source);
        if (out) {
            auto done = copyContent(fs, in->file.handle(), in->length, *out, buffer);
            if (done)
                done = in->file.close();
            if (!done) {
                (void)fs.close(*out); // a file without a name is gone once closed
                return done;
            }
            pending.nameless = *out;
            bytes += in->length;
            return {};
        }
        namelessRefused = true;
    }
    auto temporary = writeTemporaryCopy(fs, pending.source, folder, buffer, bytes);
    if (!temporary)
        return std::unexpected(temporary.error());
    pending.temporary = std::move(*temporary);
    return {};
}

// Writes the copies of a batch's files on a few threads, in any order; the copy
// waits for all of them before it flushes the batch. After a full disk the files still
// waiting are not tried.
class Writers {
public:
    Writers(FileSystem& fs, const fs::path& folder, std::atomic<bool>& namelessRefused)
        : fs_(fs), folder_(folder), namelessRefused_(namelessRefused) {
        for (unsigned i = 0; i < kWriters; ++i)
            threads_.emplace_back([this] { work(); });
    }
    ~Writers() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        ready_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Writers(const Writers&) = delete;
    Writers& operator=(const Writers&) = delete;

    // The file stays where it is (a deque's element) until wait() returns.
    void add(Pending& pending) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back(&pending);
            ++unfinished_;
        }
        ready_.notify_one();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return unfinished_ == 0; });
    }
    std::uint64_t bytes() const { return bytes_; }
    void clearBytes() { bytes_ = 0; }
    bool diskFull() const { return diskFull_; }

private:
    void work() {
        std::vector<char> buffer(kCopyBlockSize);
        for (;;) {
            Pending* pending = nullptr;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
                if (waiting_.empty())
                    return;
                pending = waiting_.front();
                waiting_.pop_front();
            }
            write(*pending, buffer);
            const std::lock_guard lock(mutex_);
            if (--unfinished_ == 0)
                finished_.notify_all();
        }
    }

    void write(Pending& pending, std::span<char> buffer) {
        if (diskFull_) {
            pending.writeError = errorOf(std::errc::no_space_on_device);
            return;
        }
        std::uint64_t bytes = 0;
        if (auto written = writeCopy(fs_, pending, folder_, buffer, bytes, namelessRefused_);
            !written) {
            pending.writeError = written.error();
            if (isDiskFull(written.error()))
                diskFull_ = true;
            return;
        }
        bytes_ += bytes;
    }

    FileSystem& fs_;
    const fs::path folder_;
    std::atomic<bool>& namelessRefused_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable finished_;
    std::deque<Pending*> waiting_;
    std::size_t unfinished_ = 0;
    bool closing_ = false;
    std::atomic<std::uint64_t> bytes_ = 0;
    std::atomic<bool> diskFull_ = false;
    std::vector<std::thread> threads_;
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
        if (entries.size() >= kFilesForNameless) {
            const std::size_t atOnce =
                fs_.roomForNamelessFiles(std::min(entries.size(), kBatchFiles));
            namelessAtOnce_ = atOnce >= kFilesForNameless ? atOnce : 0;
        }
        namelessRefused_ = namelessAtOnce_ == 0;
        if (fs_.takesCallsFromManyThreads() && entries.size() >= kFilesForWriters)
            writers_.emplace(fs_, request_.destination, namelessRefused_);
        for (std::size_t i = 0; i < entries.size() && !stopped_; ++i) {
            if (writers_ && writers_->diskFull())
                break;
            if (!questions_.copying(i, entries.size(), entries[i].path)) {
                notCopied(entries[i].path, NotCopiedReason::Cancelled);
                break;
            }
            copyOne(entries[i]);
            // Files without a name are held open until the flush: their batch stays well within
            // what may be open at once.
            if (batch_.size() >= kBatchFiles || batchBytes() >= kBatchBytes ||
                (freshInBatch_ > 0 && freshInBatch_ >= namelessAtOnce_))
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
        Pending pending;
        pending.source = file;
        pending.target = target;
        if (*kind == EntryKind::Absent && !namelessRefused_) {
            pending.fresh = true;
            ++freshInBatch_;
        }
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
        if (writers_) {
            batch_.push_back(std::move(pending));
            writers_->add(batch_.back());
            return;
        }
        auto written =
            writeCopy(fs_, pending, request_.destination, buffer_, batchBytes_, namelessRefused_);
        if (!written) {
            drop(pending);
            fail(file,
                 isDiskFull(written.error()) ? NotCopiedReason::DiskFull : NotCopiedReason::Failed,
                 written.error());
            return;
        }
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
            auto copy = writeTemporaryCopy(fs_, pending.target, request_.keepReplacedIn, buffer_,
                                           batchBytes_);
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
        if (pending.nameless >= 0)
            (void)fs_.close(std::exchange(pending.nameless, -1));
        discard(pending.temporary);
        if (pending.keptCopy.empty() && !pending.kept.empty())
            (void)fs_.remove(pending.kept);
        discard(pending.keptCopy);
    }

    std::uint64_t batchBytes() const { return batchBytes_ + (writers_ ? writers_->bytes() : 0); }

    // The writers' outcomes, in the files' order, as if each had been written in turn: a file
    // that could not be written is told, and after a full disk no later file is replaced.
    void settleWrites() {
        writers_->wait();
        bool full = false;
        for (Pending& pending : batch_) {
            if (!pending.writeError && !full)
                continue;
            const std::error_code error = pending.writeError;
            drop(pending);
            if (!error || full)
                continue;
            full = isDiskFull(error);
            fail(pending.source, full ? NotCopiedReason::DiskFull : NotCopiedReason::Failed, error);
        }
        std::erase_if(batch_, [](const Pending& pending) {
            return pending.temporary.empty() && pending.nameless < 0;
        });
    }

    // Flushes the batch's files at once, then puts each in place: the kept copies first, so
    // no file is replaced before what it replaces is kept.
    void commitBatch() {
        if (writers_)
            settleWrites();
        if (batch_.empty())
            return;
        std::vector<fs::path> written;
        std::vector<FileHandle> nameless;
        for (const Pending& pending : batch_) {
            if (pending.nameless >= 0)
                nameless.push_back(pending.nameless);
            else
                written.push_back(pending.temporary);
            if (!pending.keptCopy.empty())
                written.push_back(pending.keptCopy);
        }
        FileResult<void> flushed;
        if (!written.empty())
            flushed = fs_.flushFiles(written);
        if (flushed && !nameless.empty())
            flushed = fs_.flushOpenFiles(nameless);
        if (!flushed) {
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
        nameless.clear();
        for (Pending& pending : batch_) {
            if (pending.temporary.empty() && pending.nameless < 0)
                continue;
            auto placed = pending.nameless >= 0 ? name(pending)
                                                : fs_.rename(pending.temporary, pending.target);
            if (!placed) {
                drop(pending);
                fail(pending.source, NotCopiedReason::Failed, placed.error());
                continue;
            }
            if (pending.nameless >= 0)
                nameless.push_back(pending.nameless);
            outcome_.copied.push_back(pending.target);
            if (!pending.kept.empty())
                outcome_.kept.push_back(pending.kept);
        }
        // The new names are in place; a folder that cannot be flushed does not undo them. A
        // named file's own record of its name is flushed too (without a journal the folder's
        // flush does not carry it).
        if (!nameless.empty())
            (void)fs_.flushOpenFiles(nameless);
        (void)fs_.flushFolder(request_.destination);
        clearBatch();
    }

    // A fresh file takes the target's name; when something took the name meanwhile, it is
    // replaced as a rename replaces it, as any existing file's is.
    FileResult<void> name(Pending& pending) {
        auto named = fs_.nameFile(pending.nameless, pending.target);
        if (named || named.error() != std::errc::file_exists)
            return named;
        auto temporary = nameTemporaryIn(fs_, pending.nameless, request_.destination);
        if (!temporary)
            return std::unexpected(temporary.error());
        pending.temporary = std::move(*temporary);
        named = fs_.rename(pending.temporary, pending.target);
        if (named)
            pending.temporary.clear();
        return named;
    }

    void clearBatch() {
        for (Pending& pending : batch_)
            if (pending.nameless >= 0)
                (void)fs_.close(std::exchange(pending.nameless, -1));
        freshInBatch_ = 0;
        batch_.clear();
        batchBytes_ = 0;
        if (writers_)
            writers_->clearBytes();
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
    std::deque<Pending> batch_;
    std::uint64_t batchBytes_ = 0;
    bool replaceAll_ = false;
    bool stopped_ = false;
    bool keepFolderMade_ = false;
    std::size_t namelessAtOnce_ = 0;
    std::size_t freshInBatch_ = 0;
    std::atomic<bool> namelessRefused_ = false;
    std::optional<Writers> writers_; // last: its threads end before the batch goes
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
    // All in one folder, so their whole names sort as their file names do, and far faster
    // than paths compared part by part (10 ms for 3,000 files).
    std::ranges::sort(entries, {}, [](const FolderEntry& entry) -> const fs::path::string_type& {
        return entry.path.native();
    });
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
