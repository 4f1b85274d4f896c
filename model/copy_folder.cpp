#include "model/copy_folder.h"

#include <algorithm>
#include <string>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::unexpected<std::error_code> failure(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

// One copy in progress: its outcome and whether every remaining file is to be replaced.
class FolderCopy {
public:
    FolderCopy(FileSystem& fs, const CopyRequest& request, CopyQuestions& questions)
        : fs_(fs), request_(request), questions_(questions) {}

    CopyOutcome run() {
        std::error_code error;
        if (!fs::is_directory(request_.source, error)) {
            fail(request_.source, NotCopiedReason::Failed,
                 error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
            return std::move(outcome_);
        }
        const std::vector<fs::path> files = filesOfFolder(request_.source);
        outcome_.asked = files.size();
        if (files.empty() || !destinationReady(files.front()))
            return std::move(outcome_);
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!questions_.copying(i, files.size(), files[i])) {
                notCopied(files[i], NotCopiedReason::Cancelled);
                break;
            }
            if (!copyOne(files[i]))
                break;
        }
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

    // False when the copy is to stop.
    bool copyOne(const fs::path& file) {
        const fs::path target = request_.destination / file.filename();
        if (present(target)) {
            const ReplaceAnswer answer =
                replaceAll_ ? ReplaceAnswer::Yes : questions_.replaceFile(target);
            if (answer == ReplaceAnswer::Cancel) {
                notCopied(file, NotCopiedReason::Cancelled);
                return false;
            }
            if (answer == ReplaceAnswer::No) {
                notCopied(file, NotCopiedReason::ReplaceRefused);
                return true;
            }
            replaceAll_ = replaceAll_ || answer == ReplaceAnswer::YesToAll;
            if (!request_.keepReplacedIn.empty() && !keep(file, target))
                return true;
        }
        if (auto copied = copyFileSafely(fs_, file, target); !copied) {
            fail(file, NotCopiedReason::Failed, copied.error());
            return true;
        }
        outcome_.copied.push_back(target);
        return true;
    }

    bool keep(const fs::path& file, const fs::path& target) {
        std::error_code error;
        fs::create_directories(request_.keepReplacedIn, error);
        const fs::path kept = request_.keepReplacedIn / target.filename();
        if (!error) {
            if (auto copied = copyFileSafely(fs_, target, kept); !copied)
                error = copied.error();
        }
        if (error) {
            fail(file, NotCopiedReason::NotKept, error);
            return false;
        }
        outcome_.kept.push_back(kept);
        return true;
    }

    void fail(const fs::path& file, NotCopiedReason reason, std::error_code error) {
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
    bool replaceAll_ = false;
};

} // namespace

std::vector<fs::path> filesOfFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path());
    std::ranges::sort(files);
    return files;
}

std::size_t countOrdinaryFiles(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::ranges::count_if(filesOfFolder(folder), [](const fs::path& file) {
            return !file.filename().string().starts_with('.');
        }));
}

FileResult<void> copyFileSafely(FileSystem& fs, const fs::path& from, const fs::path& to) {
    auto in = openForReading(fs, from);
    if (!in)
        return std::unexpected(in.error());
    auto out = SafeReplacement::begin(fs, to, from, std::span(&from, 1));
    if (!out)
        return std::unexpected(out.error());
    std::vector<char> buffer(kCopyBlockSize);
    auto copied = copyInto(fs, in->file.handle(), 0, in->length, buffer, *out);
    if (!copied)
        return std::unexpected(copied.error());
    // A file cut short while it was read is not passed off as its copy.
    if (*copied != in->length)
        return failure(std::errc::io_error);
    return out->commit();
}

CopyOutcome copyFolderFiles(FileSystem& fs, const CopyRequest& request, CopyQuestions& questions) {
    return FolderCopy(fs, request, questions).run();
}

} // namespace tavrin
