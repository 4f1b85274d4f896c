#include "model/file_system.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "tavrin file"; }
    std::string message(int) const override { return "not a regular file"; }
};

const FileErrorCategory& fileErrorCategory() {
    static const FileErrorCategory category;
    return category;
}

constexpr std::string_view kTemporaryLead = ".tavrin-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryLetters = 6;
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// The process number of a temporary file's name.
std::optional<std::uint64_t> processOf(std::string_view name) {
    if (!isTemporaryName(name))
        return std::nullopt;
    name.remove_prefix(kTemporaryLead.size());
    std::uint64_t id = 0;
    std::from_chars(name.data(), name.data() + name.size(), id);
    return id;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string freshTemporaryName(FileSystem& fs) {
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = std::string(kTemporaryLead) + std::to_string(fs.processId()) + "-";
    for (std::size_t i = 0; i < kTemporaryLetters; ++i)
        name += kLetters[pick(random)];
    return name + std::string(kTemporaryEnd);
}

// Runs `make` on fresh temporary names of the folder until one is not taken yet.
template <class Make>
auto onFreshName(FileSystem& fs, const std::filesystem::path& folder, Make make)
    -> decltype(make(folder)) {
    constexpr int kTries = 100;
    for (int i = 1;; ++i) {
        std::filesystem::path candidate = folder / freshTemporaryName(fs);
        auto made = make(candidate);
        if (made || made.error() != std::errc::file_exists || i == kTries)
            return made;
    }
}

} // namespace

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (!a.empty() && a.lexically_normal() == b.lexically_normal())
        return true;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

namespace {

// Copies the whole file into a new one, flushed to disk.
FileResult<void> copyWhole(FileSystem& fs, const std::filesystem::path& file, FileHandle into) {
    auto source = openForReading(fs, file);
    if (!source)
        return std::unexpected(source.error());
    std::vector<char> buffer(kCopyBlockSize);
    for (std::uint64_t at = 0; at < source->length;) {
        auto got = fs.readAt(source->file.handle(), at, buffer);
        if (!got)
            return std::unexpected(got.error());
        if (*got == 0)
            break;
        if (auto written = fs.write(into, std::span(buffer).first(*got)); !written)
            return written;
        at += *got;
    }
    return fs.flush(into);
}

// The file's content under a fresh name of the folder: a second name where the file system
// has hard links, else a copy.
FileResult<std::filesystem::path> keepUnderFreshName(FileSystem& fs,
                                                     const std::filesystem::path& file,
                                                     const std::filesystem::path& folder) {
    std::filesystem::path kept;
    auto linked = onFreshName(fs, folder, [&](const std::filesystem::path& candidate) {
        kept = candidate;
        return fs.link(file, candidate);
    });
    if (linked)
        return kept;
    auto handle = onFreshName(fs, folder, [&](const std::filesystem::path& candidate) {
        kept = candidate;
        return fs.createNew(candidate, file);
    });
    if (!handle)
        return std::unexpected(handle.error());
    OpenFile copy(fs, *handle);
    auto copied = copyWhole(fs, file, copy.handle());
    if (copied)
        copied = copy.close();
    if (!copied) {
        (void)copy.close();
        (void)fs.remove(kept);
        return std::unexpected(copied.error());
    }
    return kept;
}

} // namespace

FileResult<std::int64_t> FileSystem::modifiedTime(FileHandle) {
    return 0;
}

FileResult<void> FileSystem::setModifiedTime(FileHandle, std::int64_t) {
    return {};
}

FileResult<void> FileSystem::flushFiles(std::span<const std::filesystem::path>) {
    return {};
}

FileResult<TemporaryFile> createTemporaryIn(FileSystem& fs, const std::filesystem::path& folder,
                                            const std::filesystem::path& like) {
    std::filesystem::path path;
    auto handle = onFreshName(fs, folder, [&](const std::filesystem::path& candidate) {
        path = candidate;
        return fs.createNew(candidate, like);
    });
    if (!handle)
        return std::unexpected(handle.error());
    return TemporaryFile{std::move(path), *handle};
}

std::error_code notRegularFileError() {
    return {1, fileErrorCategory()};
}

std::string describeFailure(const std::filesystem::path& file, std::error_code error) {
    if (error == notRegularFileError())
        return file.string() + " is not a regular file";
    return error.message();
}

bool isTemporaryName(std::string_view name) {
    if (!name.starts_with(kTemporaryLead) || !name.ends_with(kTemporaryEnd))
        return false;
    name.remove_prefix(kTemporaryLead.size());
    name.remove_suffix(kTemporaryEnd.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || name.size() - dash - 1 != kTemporaryLetters)
        return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLetter = [](char c) { return kLetters.find(c) != std::string_view::npos; };
    return dash <= 19 &&
           std::all_of(name.begin(), name.begin() + static_cast<long>(dash), isDigit) &&
           std::all_of(name.begin() + static_cast<long>(dash) + 1, name.end(), isLetter);
}

void removeStaleTemporaries(FileSystem& fs, const std::filesystem::path& folder,
                            std::span<const std::filesystem::path> keep) {
    auto names = fs.namesIn(folder);
    if (!names)
        return;
    for (const std::string& name : *names) {
        const auto process = processOf(name);
        if (!process || fs.processRunning(*process))
            continue;
        const std::filesystem::path file = folder / name;
        if (std::ranges::any_of(keep, [&](const auto& kept) { return isSameFile(kept, file); }))
            continue;
        if (fs.kindOf(file) == EntryKind::RegularFile)
            (void)fs.remove(file);
    }
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : fs_(other.fs_), handle_(std::exchange(other.handle_, -1)) {}

OpenFile::~OpenFile() {
    (void)close();
}

FileResult<void> OpenFile::close() {
    if (handle_ < 0)
        return {};
    return fs_->close(std::exchange(handle_, -1));
}

FileResult<ReadableFile> openForReading(FileSystem& fs, const std::filesystem::path& file) {
    auto handle = fs.openRead(file);
    if (!handle)
        return std::unexpected(handle.error());
    OpenFile opened(fs, *handle);
    auto length = fs.size(opened.handle());
    if (!length)
        return std::unexpected(length.error());
    return ReadableFile{std::move(opened), *length};
}

FileResult<void> readPaddedAt(FileSystem& fs, FileHandle file, std::uint64_t offset,
                              std::span<char> into) {
    auto got = fs.readAt(file, offset, into);
    if (!got)
        return std::unexpected(got.error());
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(*got), into.end(), '\0');
    return {};
}

FileResult<std::string> readWholeFile(FileSystem& fs, const std::filesystem::path& file) {
    auto opened = openForReading(fs, file);
    if (!opened)
        return std::unexpected(opened.error());
    std::string content(static_cast<std::size_t>(opened->length), '\0');
    auto got = fs.readAt(opened->file.handle(), 0, content);
    if (!got)
        return std::unexpected(got.error());
    content.resize(*got);
    return content;
}

std::filesystem::path replacedFileOf(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    std::error_code ec;
    // A loop of links ends here, at a link, which the replacement then refuses.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(file, ec); ++hops) {
        const std::filesystem::path link = std::filesystem::read_symlink(file, ec);
        if (ec)
            break;
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return file;
}

FileResult<SafeReplacement> SafeReplacement::begin(FileSystem& fs,
                                                   const std::filesystem::path& target,
                                                   const std::filesystem::path& like,
                                                   std::span<const std::filesystem::path> reads) {
    std::filesystem::path replaced = replacedFileOf(target);
    auto kind = fs.kindOf(replaced);
    if (!kind)
        return std::unexpected(kind.error());
    if (*kind == EntryKind::Other)
        return std::unexpected(notRegularFileError());
    const bool existed = *kind == EntryKind::RegularFile;

    const std::filesystem::path folder = folderOf(replaced);
    std::vector<std::filesystem::path> keep(reads.begin(), reads.end());
    keep.push_back(replaced);
    removeStaleTemporaries(fs, folder, keep);

    const std::filesystem::path& model = existed ? replaced : like;
    std::filesystem::path temporary;
    auto handle = onFreshName(fs, folder, [&](const std::filesystem::path& candidate) {
        temporary = candidate;
        return fs.createNew(candidate, model);
    });
    if (!handle)
        return std::unexpected(handle.error());
    return SafeReplacement(fs, std::move(replaced), std::move(temporary), existed, *handle);
}

SafeReplacement::SafeReplacement(FileSystem& fs, std::filesystem::path target,
                                 std::filesystem::path temporary, bool targetExisted,
                                 FileHandle handle)
    : fs_(&fs), target_(std::move(target)), temporary_(std::move(temporary)),
      targetExisted_(targetExisted), handle_(handle) {}

SafeReplacement::SafeReplacement(SafeReplacement&& other) noexcept
    : fs_(other.fs_), target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      targetExisted_(other.targetExisted_), handle_(other.handle_),
      open_(std::exchange(other.open_, false)), finished_(std::exchange(other.finished_, false)),
      pending_(std::exchange(other.pending_, false)), written_(other.written_) {}

SafeReplacement::~SafeReplacement() {
    abandon();
}

void SafeReplacement::abandon() {
    if (open_) {
        (void)fs_->close(handle_);
        open_ = false;
    }
    if (pending_) {
        (void)fs_->remove(temporary_);
        pending_ = false;
    }
}

FileResult<void> SafeReplacement::write(std::span<const char> bytes) {
    if (!open_)
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    auto written = fs_->write(handle_, bytes);
    if (written)
        written_ += bytes.size();
    return written;
}

FileResult<void> SafeReplacement::finish() {
    if (finished_)
        return {};
    if (!open_)
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    auto flushed = fs_->flush(handle_);
    open_ = false;
    auto closed = fs_->close(handle_);
    if (!flushed || !closed) {
        abandon();
        return flushed ? closed : flushed;
    }
    finished_ = true;
    return {};
}

FileResult<void> SafeReplacement::commit() {
    if (auto finished = finish(); !finished)
        return finished;
    if (auto renamed = fs_->rename(temporary_, target_); !renamed) {
        abandon();
        return renamed;
    }
    pending_ = false;
    // The new name is in place; a folder that cannot be flushed does not undo it.
    (void)fs_->flushFolder(folderOf(target_));
    return {};
}

FileResult<void> commitTogether(std::span<SafeReplacement* const> replacements) {
    const auto abandonAll = [&] {
        for (SafeReplacement* replacement : replacements)
            replacement->abandon();
    };
    for (SafeReplacement* replacement : replacements)
        if (auto finished = replacement->finish(); !finished) {
            abandonAll();
            return finished;
        }
    if (replacements.empty())
        return {};
    // The old content of every target but the last, under a second name until all renames
    // are done; empty where the target did not exist.
    std::vector<std::filesystem::path> old(replacements.size());
    const auto dropOld = [&] {
        for (std::size_t i = 0; i < old.size(); ++i)
            if (!old[i].empty())
                (void)replacements[i]->fs_->remove(old[i]);
    };
    for (std::size_t i = 0; i + 1 < replacements.size(); ++i) {
        SafeReplacement& replacement = *replacements[i];
        if (!replacement.targetExisted_)
            continue;
        auto kept = keepUnderFreshName(*replacement.fs_, replacement.target_,
                                       folderOf(replacement.target_));
        if (!kept) {
            dropOld();
            abandonAll();
            return std::unexpected(kept.error());
        }
        old[i] = std::move(*kept);
    }
    const auto flushFolders = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            (void)replacements[i]->fs_->flushFolder(folderOf(replacements[i]->target_));
    };
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        SafeReplacement& replacement = *replacements[i];
        FileSystem& fs = *replacement.fs_;
        if (auto renamed = fs.rename(replacement.temporary_, replacement.target_); !renamed) {
            abandonAll();
            // The targets already replaced get their old content back, the last one first. An
            // old content that cannot be put back stays under its second name.
            for (std::size_t back = i; back-- > 0;) {
                SafeReplacement& done = *replacements[back];
                if (!old[back].empty())
                    (void)done.fs_->rename(std::exchange(old[back], {}), done.target_);
                else
                    (void)done.fs_->remove(done.target_);
            }
            dropOld();
            flushFolders(i);
            return renamed;
        }
        replacement.pending_ = false;
    }
    dropOld();
    flushFolders(replacements.size());
    return {};
}

FileResult<void> commitTogether(SafeReplacement& first, SafeReplacement& second) {
    const std::array replacements = {&first, &second};
    return commitTogether(replacements);
}

FileResult<std::uint64_t> copyInto(FileSystem& fs, FileHandle file, std::uint64_t offset,
                                   std::uint64_t length, std::span<char> buffer,
                                   SafeReplacement& out) {
    std::uint64_t copied = 0;
    while (copied < length) {
        const std::uint64_t room = buffer.size() - out.written() % buffer.size();
        const auto block = buffer.first(static_cast<std::size_t>(std::min(length - copied, room)));
        auto got = fs.readAt(file, offset + copied, block);
        if (!got)
            return std::unexpected(got.error());
        if (auto written = out.write(block.first(*got)); !written)
            return std::unexpected(written.error());
        copied += *got;
        if (*got < block.size())
            break;
    }
    return copied;
}

} // namespace tavrin
