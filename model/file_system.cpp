/*
 * Replaces files so that a crash leaves old or new content, not a mixture: new bytes go to a
 * temporary file beside the target, are flushed, and take the target's name by a rename.
 * SafeReplacement runs this for one file in the order begin, write or copyFrom, then commit;
 * commitTogether does it for several, with a journal on disk from which a later run settles a
 * killed commit. Temporary files and journals carry the process number in their names, and cleanup
 * uses it to leave a running process's files alone. Errors travel as std::error_code in
 * FileResult.
 */
#include "model/file_system.h"
#include "model/path_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

// The two refusals that have no fitting std::errc of their own. The values start at 1 because an
// error_code of value 0 counts as no error.
class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "tavrin file"; }
    std::string message(int value) const override {
        return value == kReadOnly ? "the file is read-only" : "not a regular file";
    }
    static constexpr int kNotRegular = 1;
    static constexpr int kReadOnly = 2;
};

// error_code compares categories by address, so the one static object is what lets describeFailure
// recognise an error made earlier by readOnlyError or notRegularFileError.
const FileErrorCategory& fileErrorCategory() {
    static const FileErrorCategory category;
    return category;
}

// freshTemporaryName builds names from these parts and hasTemporaryShape recognises them by the
// same parts. Change one and files left by earlier runs are no longer recognised, so they are
// neither settled nor removed.
constexpr std::string_view kTemporaryLead = ".tavrin-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::string_view kJournalEnd = ".jnl";
constexpr std::size_t kTemporaryLetters = 6;
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// Whether the name is ".tavrin-<process>-<six letters or digits>" and the ending.
bool hasTemporaryShape(std::string_view name, std::string_view end) {
    if (!name.starts_with(kTemporaryLead) || !name.ends_with(end))
        return false;
    // For ".tavrin-4711-a1b2c3.tmp" this leaves "4711-a1b2c3": the dash is at 4 and 11 - 4 - 1 = 6
    // characters follow it. The lead and the ending cannot overlap, so both can be cut off without
    // checking the length again.
    name.remove_prefix(kTemporaryLead.size());
    name.remove_suffix(end.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || name.size() - dash - 1 != kTemporaryLetters)
        return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLetter = [](char c) { return kLetters.find(c) != std::string_view::npos; };
    // At most 19 digits, because every number of that length fits in 64 bits; processOf relies on
    // this and does not check from_chars for overflow.
    return dash <= 19 &&
           std::all_of(name.begin(), name.begin() + static_cast<long>(dash), isDigit) &&
           std::all_of(name.begin() + static_cast<long>(dash) + 1, name.end(), isLetter);
}

// The process number of a temporary file's or a journal's name.
std::optional<std::uint64_t> processOf(std::string_view name) {
    // The shape check comes first, so at least one digit follows the lead. from_chars stops at the
    // dash by itself, which is why the ending need not be removed.
    if (!isTemporaryName(name) && !isJournalName(name))
        return std::nullopt;
    name.remove_prefix(kTemporaryLead.size());
    std::uint64_t id = 0;
    std::from_chars(name.data(), name.data() + name.size(), id);
    return id;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare name such as "table.txt" has an empty parent, which is no usable folder to list or
    // flush; "." stands for the same place.
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string freshTemporaryName(FileSystem& fs) {
    // One a thread: a copy writes its files from several.
    thread_local std::mt19937_64 random{std::random_device{}()};
    // 36 characters in 6 places give about 2.2 billion names per process number. A clash is
    // unlikely but possible, so the name is only a proposal: onFreshName tries it and draws
    // another when it is taken.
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
    // Only "file exists" leads to another try; a full disk or a missing folder would fail the same
    // way under each name and is returned at once. After 100 taken names the last error goes to
    // the caller. Since `make` itself creates or links the file, there is no gap between checking
    // a name and taking it. The callers' lambdas note each candidate, so after success their
    // variable holds the name that worked.
    constexpr int kTries = 100;
    for (int i = 1;; ++i) {
        std::filesystem::path candidate = folder / freshTemporaryName(fs);
        auto made = make(candidate);
        if (made || made.error() != std::errc::file_exists || i == kTries)
            return made;
    }
}

} // namespace

FileResult<std::uint64_t> FileSystem::copyData(FileHandle from, std::uint64_t offset,
                                               std::uint64_t length, FileHandle to) {
    // No bigger than the length asked for, so a small copy does not allocate a full block. With
    // length 0 the buffer is empty and the loop does not run.
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyBlockSize)));
    std::uint64_t copied = 0;
    while (copied < length) {
        const auto block = std::span(buffer).first(
            static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, buffer.size())));
        auto got = readAt(from, offset + copied, block);
        if (!got)
            return std::unexpected(got.error());
        if (auto written = write(to, block.first(*got)); !written)
            return std::unexpected(written.error());
        copied += *got;
        // A short read is taken as the end of the source. The copy then succeeds with fewer bytes
        // than asked, so a caller that needs them all must compare the result with `length`. With
        // blocks of 4 and a source of 6 bytes, asking for 10 reads 4, then 2, and returns 6.
        if (*got < block.size())
            break;
    }
    return copied;
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Compared as text first, because equivalent() reports an error for files that do not exist:
    // "a/./b" and "a/b" are the same even before either is created. Two empty paths are not taken
    // as the same file here.
    if (!a.empty() && a.lexically_normal() == b.lexically_normal())
        return true;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    // A failed comparison counts as different files, so false can also mean that it could not be
    // found out.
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
        // The file may have shrunk since its length was taken. Without this stop `at` would no
        // longer advance and the loop would not end.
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
    // Any failure to link, not just missing support, leads to the copy below. A link costs no
    // space, and it keeps the old content because the later rename only gives the target's name to
    // another file.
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
    // Closing is part of the success: an error reported only on close still means that the copy
    // cannot be relied on as the old content.
    if (copied)
        copied = copy.close();
    // The copy is closed before it is removed, since Windows removes no open file. Closing again
    // after a successful or failed close does nothing.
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

// Reports success without flushing anything, so the result says nothing about what has reached the
// disk. flushOpenFiles below does flush, one handle after the other.
FileResult<void> FileSystem::flushFiles(std::span<const std::filesystem::path>) {
    return {};
}

// Stops at the first failure, so the handles after it have not been flushed. An empty list
// succeeds.
FileResult<void> FileSystem::flushOpenFiles(std::span<const FileHandle> files) {
    for (const FileHandle file : files)
        if (auto flushed = flush(file); !flushed)
            return flushed;
    return {};
}

// Refused together with nameFile, as the two belong to one way of working: a file without a name,
// which nameTemporaryIn names later. createTemporaryIn is the way that has a name from the start.
FileResult<FileHandle> FileSystem::createNameless(const std::filesystem::path&,
                                                  const std::filesystem::path&) {
    return std::unexpected(std::make_error_code(std::errc::operation_not_supported));
}

FileResult<void> FileSystem::nameFile(FileHandle, const std::filesystem::path&) {
    return std::unexpected(std::make_error_code(std::errc::operation_not_supported));
}

FileResult<TargetKind> FileSystem::targetKindOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Asked before the error, because status() may set an error for a missing file too, and
    // absence is an answer here, not a failure. Links are followed, so a link to nothing is also
    // Absent.
    if (status.type() == std::filesystem::file_type::not_found)
        return TargetKind::Absent;
    if (error)
        return std::unexpected(error);
    if (std::filesystem::is_regular_file(status))
        return TargetKind::RegularFile;
    return std::filesystem::is_directory(status) ? TargetKind::Folder : TargetKind::Other;
}

// canonical() resolves links and needs the whole path to exist; a path whose last part is yet to
// be created gives an error.
FileResult<std::filesystem::path> FileSystem::realPathOf(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error)
        return std::unexpected(error);
    return real;
}

FileResult<std::filesystem::path> nameTemporaryIn(FileSystem& fs, FileHandle file,
                                                  const std::filesystem::path& folder) {
    std::filesystem::path path;
    // A file system without nameFile answers operation_not_supported, which onFreshName passes on
    // at the first try. On failure the file stays open and nameless, and the handle is still the
    // caller's.
    auto named = onFreshName(fs, folder, [&](const std::filesystem::path& candidate) {
        path = candidate;
        return fs.nameFile(file, candidate);
    });
    if (!named)
        return std::unexpected(named.error());
    return path;
}

// Both the open handle and the file on disk pass to the caller, and TemporaryFile is filled with
// the plain handle. Should the caller die first, the name lets removeStaleTemporaries find the
// file later.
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
    return {FileErrorCategory::kNotRegular, fileErrorCategory()};
}

std::error_code readOnlyError() {
    return {FileErrorCategory::kReadOnly, fileErrorCategory()};
}

// Only the two errors of this program's own category come with the path in the text. For others
// the bare system message is returned, so a caller that wants the file named must add it.
std::string describeFailure(const std::filesystem::path& file, std::error_code error) {
    if (error == notRegularFileError())
        return shownPath(file) + " is not a regular file";
    if (error == readOnlyError())
        return shownPath(file) + " is read-only";
    return error.message();
}

bool isTemporaryName(std::string_view name) {
    return hasTemporaryShape(name, kTemporaryEnd);
}

bool isJournalName(std::string_view name) {
    return hasTemporaryShape(name, kJournalEnd);
}

namespace {

// A journal names the replacements of one commitTogether before the first rename, so that a
// run killed between renames is finished (or, when it never began renaming, undone) by the
// next one. A copy stands in every folder of a target: the stale-file removal of any of them
// settles the journal before it removes a temporary file the journal still needs.
struct JournalEntry {
    std::filesystem::path temporary;
    std::filesystem::path target;
    std::filesystem::path old; // the old content's second name; empty when there is none
    bool existed = false;
};

struct Journal {
    // Where each copy lies, the one being read included. How many of these are present tells
    // settleJournal whether the renames could have begun.
    std::vector<std::filesystem::path> copies;
    std::vector<JournalEntry> entries;
};

constexpr std::string_view kJournalHead = "tavrin commit journal 1\n";
// A journal names a few paths; anything longer is no journal of this program.
constexpr std::uint64_t kMaxJournalSize = 1 << 20;

// The length in front lets a path hold colons or line breaks without escaping: "a:b" becomes
// "3:a:b" and a line break, an empty path "0:" and a line break.
void putField(std::string& out, std::string_view bytes) {
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
    out += '\n';
}

// Takes one field off the front of `in`; on failure `in` stays as it was. For "3:a:b" and a line
// break the first colon is at 1 and the length is 3, so the line break must stand at 5 and 6 bytes
// are removed. A length that reaches past the end is refused, which is how a cut-off journal
// shows.
std::optional<std::string> takeField(std::string_view& in) {
    const std::size_t colon = in.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::size_t length = 0;
    const auto [end, ec] = std::from_chars(in.data(), in.data() + colon, length);
    if (ec != std::errc{} || end != in.data() + colon || in.size() - colon - 1 < length + 1 ||
        in[colon + 1 + length] != '\n')
        return std::nullopt;
    std::string field(in.substr(colon + 1, length));
    in.remove_prefix(colon + 2 + length);
    return field;
}

std::optional<std::size_t> takeCount(std::string_view& in) {
    const auto field = takeField(in);
    std::size_t count = 0;
    if (!field ||
        std::from_chars(field->data(), field->data() + field->size(), count).ec != std::errc{})
        return std::nullopt;
    return count;
}

// The order of the fields is the format: parseJournal reads them back in this order, and an
// earlier run may have written the file. A change here needs the same change there and another
// head line.
std::string journalText(const Journal& journal) {
    std::string out(kJournalHead);
    putField(out, std::to_string(journal.copies.size()));
    for (const auto& copy : journal.copies)
        putField(out, utf8Of(copy));
    putField(out, std::to_string(journal.entries.size()));
    for (const JournalEntry& entry : journal.entries) {
        putField(out, utf8Of(entry.temporary));
        putField(out, utf8Of(entry.target));
        putField(out, utf8Of(entry.old));
        putField(out, entry.existed ? "1" : "0");
    }
    return out;
}

std::optional<Journal> parseJournal(std::string_view in) {
    if (!in.starts_with(kJournalHead))
        return std::nullopt;
    in.remove_prefix(kJournalHead.size());
    Journal journal;
    const auto copies = takeCount(in);
    // Each field takes at least three bytes, so a count above the number of bytes left cannot be
    // true and is refused before the loop.
    if (!copies || *copies > in.size())
        return std::nullopt;
    for (std::size_t i = 0; i < *copies; ++i) {
        auto copy = takeField(in);
        if (!copy)
            return std::nullopt;
        journal.copies.push_back(pathFromUtf8(*copy));
    }
    const auto entries = takeCount(in);
    if (!entries || *entries > in.size())
        return std::nullopt;
    for (std::size_t i = 0; i < *entries; ++i) {
        auto temporary = takeField(in);
        // Each field is taken only if the one before it was there, so testing the last one covers
        // all four.
        auto target = temporary ? takeField(in) : std::nullopt;
        auto old = target ? takeField(in) : std::nullopt;
        auto existed = old ? takeField(in) : std::nullopt;
        if (!existed)
            return std::nullopt;
        journal.entries.push_back(
            {pathFromUtf8(*temporary), pathFromUtf8(*target), pathFromUtf8(*old), *existed == "1"});
    }
    // All or nothing: bytes left over make the whole text invalid, so no half-understood journal
    // is ever acted upon.
    if (!in.empty())
        return std::nullopt;
    return journal;
}

// Journal paths have to be absolute because the run that settles them may start in another working
// folder. If the path cannot be made absolute it is used as given.
std::filesystem::path absoluteOf(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute;
}

// A file whose kind cannot be found out counts as not present, as does a folder.
bool isPresent(FileSystem& fs, const std::filesystem::path& file) {
    const auto kind = fs.kindOf(file);
    return kind && *kind == EntryKind::RegularFile;
}

// Every target as it was before: the temporary files go, the old contents take their names
// back (a rename over the same file leaves both names, so the second name is removed too).
void undoJournal(FileSystem& fs, const Journal& journal) {
    for (const JournalEntry& entry : journal.entries) {
        if (isPresent(fs, entry.temporary))
            (void)fs.remove(entry.temporary);
        if (!entry.old.empty() && isPresent(fs, entry.old)) {
            (void)fs.rename(entry.old, entry.target);
            if (isPresent(fs, entry.old))
                (void)fs.remove(entry.old);
        }
    }
}

// Every target new: the renames not done yet are done.
void finishJournal(FileSystem& fs, const Journal& journal) {
    for (const JournalEntry& entry : journal.entries)
        if (isPresent(fs, entry.temporary))
            (void)fs.rename(entry.temporary, entry.target);
    for (const JournalEntry& entry : journal.entries)
        (void)fs.flushFolder(folderOf(entry.target));
    for (const JournalEntry& entry : journal.entries)
        if (!entry.old.empty() && isPresent(fs, entry.old))
            (void)fs.remove(entry.old);
}

void removeCopies(FileSystem& fs, const Journal& journal) {
    for (const auto& copy : journal.copies)
        (void)fs.remove(copy);
}

// The renames began only once every copy was in place: a journal with all its copies is
// finished, one with a copy missing undone.
void settleJournal(FileSystem& fs, const Journal& journal) {
    if (std::ranges::all_of(journal.copies, [&](const auto& copy) { return isPresent(fs, copy); }))
        finishJournal(fs, journal);
    else
        undoJournal(fs, journal);
    // Last, so that a run killed while settling leaves the journal for another try. If it is
    // killed between two of these removals, the copy left over is undone by the next run; after a
    // finished commit that finds neither temporary files nor old contents and changes nothing.
    removeCopies(fs, journal);
}

void settleJournalsIn(FileSystem& fs, const std::filesystem::path& folder,
                      std::span<const std::string> names) {
    for (const std::string& name : names) {
        if (!isJournalName(name))
            continue;
        const auto process = processOf(name);
        // The process may still be in the middle of its renames, and settling its journal would
        // work against it. If the number now belongs to another process, the journal just waits
        // for a later run.
        if (!process || fs.processRunning(*process))
            continue;
        const std::filesystem::path file = folder / name;
        auto opened = openForReading(fs, file);
        if (!opened)
            continue;
        // The file is closed again before the journal is settled, because settling removes this
        // very file. One that cannot be opened or read is left for a later run instead of being
        // removed, since it may still be needed.
        std::string text(static_cast<std::size_t>(std::min(opened->length, kMaxJournalSize)), '\0');
        auto got = fs.readAt(opened->file.handle(), 0, text);
        (void)opened->file.close();
        if (!got)
            continue;
        text.resize(*got);
        if (auto journal = parseJournal(text))
            settleJournal(fs, *journal);
        else
            (void)fs.remove(file); // never a complete journal: it is written under another name
    }
}

// Writes the journal under a temporary name in each folder, flushed, then gives each copy its
// journal name; false (and no copy left) when one cannot be written.
FileResult<void> writeJournal(FileSystem& fs, Journal& journal,
                              std::span<const std::filesystem::path> folders) {
    std::vector<std::filesystem::path> written;
    const auto dropWritten = [&] {
        for (const auto& file : written)
            (void)fs.remove(file);
    };
    std::string name;
    for (const auto& folder : folders) {
        std::string candidate = freshTemporaryName(fs);
        candidate.replace(candidate.size() - kTemporaryEnd.size(), kTemporaryEnd.size(),
                          kJournalEnd);
        // The first name drawn serves in every folder; those drawn for later folders are dropped.
        // All paths must be in `copies` before the text is made, because each copy lists all of
        // them.
        if (name.empty())
            name = std::move(candidate);
        journal.copies.push_back(folder / name);
    }
    const std::string text = journalText(journal);
    for (const auto& copy : journal.copies) {
        std::filesystem::path temporary;
        auto handle = onFreshName(fs, folderOf(copy), [&](const std::filesystem::path& candidate) {
            temporary = candidate;
            return fs.createNew(candidate, {});
        });
        if (!handle) {
            dropWritten();
            return std::unexpected(handle.error());
        }
        OpenFile file(fs, *handle);
        written.push_back(temporary);
        auto done = fs.write(file.handle(), text);
        if (done)
            done = fs.flush(file.handle());
        if (done)
            done = file.close();
        // Only a complete, flushed file gets a journal name. A run killed earlier leaves a plain
        // temporary file, which is removed as stale and does not pass for a journal.
        if (done)
            done = fs.rename(temporary, copy);
        if (!done) {
            // Closed first: Windows removes no open file.
            (void)file.close();
            dropWritten();
            return done;
        }
        // From here the file has its journal name, and dropWritten must remove that one, not the
        // temporary name that no longer exists.
        written.back() = copy;
        if (auto flushed = fs.flushFolder(folderOf(copy)); !flushed) {
            dropWritten();
            return flushed;
        }
    }
    return {};
}

} // namespace

void settleInterruptedCommits(FileSystem& fs, const std::filesystem::path& folder) {
    auto names = fs.namesIn(folder);
    if (names)
        settleJournalsIn(fs, folder, *names);
}

void removeStaleTemporaries(FileSystem& fs, const std::filesystem::path& folder,
                            std::span<const std::filesystem::path> keep) {
    // Listed once, before journals are settled, so the list can name files that settling has since
    // renamed or removed. The kind check before each removal passes over those.
    auto names = fs.namesIn(folder);
    if (!names)
        return;
    // A killed commit's temporary files are its journal's to finish or remove.
    settleJournalsIn(fs, folder, *names);
    const std::filesystem::path here = absoluteOf(folder).lexically_normal();
    for (const std::string& name : *names) {
        if (!isTemporaryName(name))
            continue;
        const auto process = processOf(name);
        if (!process || fs.processRunning(*process))
            continue;
        const std::filesystem::path file = folder / name;
        // By name: a second name of a kept file (a killed commit's old table) is still stale.
        const std::filesystem::path named = here / name;
        if (std::ranges::any_of(keep, [&](const auto& kept) {
                return absoluteOf(kept).lexically_normal() == named;
            }))
            continue;
        if (fs.kindOf(file) == EntryKind::RegularFile)
            (void)fs.remove(file);
    }
}

// The source is left with -1, the sign for no handle, so that only one of the two closes the file.
OpenFile::OpenFile(OpenFile&& other) noexcept
    : fs_(other.fs_), handle_(std::exchange(other.handle_, -1)) {}

OpenFile::~OpenFile() {
    (void)close();
}

// The handle is given up before the result is known: a failed close is not tried again, and a
// second call succeeds without doing anything. The destructor drops the error, so whoever has
// written to the file calls this and checks it.
FileResult<void> OpenFile::close() {
    if (handle_ < 0)
        return {};
    return fs_->close(std::exchange(handle_, -1));
}

FileResult<ReadableFile> openForReading(FileSystem& fs, const std::filesystem::path& file) {
    auto handle = fs.openRead(file);
    if (!handle)
        return std::unexpected(handle.error());
    // Owned before the size is asked for, so the handle is closed on the error path too.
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
    // With 8 bytes asked for and 5 left in the file, the last 3 become zero. The caller gets no
    // sign of how much was real, and a read that starts at the end gives zeros only.
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(*got), into.end(), '\0');
    return {};
}

FileResult<std::string> readWholeFile(FileSystem& fs, const std::filesystem::path& file,
                                      std::uint64_t limit) {
    auto opened = openForReading(fs, file);
    if (!opened)
        return std::unexpected(opened.error());
    // Checked before the memory is taken. A file of exactly `limit` bytes is still read; a longer
    // one is refused, whereas readFileStart cuts it off.
    if (opened->length > limit)
        return std::unexpected(std::make_error_code(std::errc::file_too_large));
    std::string content(static_cast<std::size_t>(opened->length), '\0');
    auto got = fs.readAt(opened->file.handle(), 0, content);
    if (!got)
        return std::unexpected(got.error());
    content.resize(*got);
    return content;
}

FileResult<std::string> readFileStart(FileSystem& fs, const std::filesystem::path& file,
                                      std::uint64_t limit) {
    auto opened = openForReading(fs, file);
    if (!opened)
        return std::unexpected(opened.error());
    std::string content(static_cast<std::size_t>(std::min(opened->length, limit)), '\0');
    auto got = fs.readAt(opened->file.handle(), 0, content);
    if (!got)
        return std::unexpected(got.error());
    // The file may have become shorter since its length was taken; without this the text would end
    // in zero bytes that were never in it.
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
        // A relative link counts from the folder of the link, not from the working folder:
        // "data/current" pointing to "v2/table" leads to "data/v2/table". The result need not
        // exist, so a link to nothing leads to the file being created where the link points.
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
    // Refused before anything is written: a read-only file stays as it is on every system.
    if (existed) {
        auto readOnly = fs.isReadOnly(replaced);
        if (!readOnly)
            return std::unexpected(readOnly.error());
        if (*readOnly)
            return std::unexpected(readOnlyError());
    }

    // The temporary file goes into the folder of the file behind the links, because a rename
    // replaces in one step only within one file system.
    const std::filesystem::path folder = folderOf(replaced);
    // Files the caller is still reading may themselves bear a temporary name of a dead process.
    // They are kept from the cleanup, which would otherwise remove them before they are read.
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

// The flags of the source are cleared, so its destructor neither closes the handle nor removes the
// temporary file now held here, and a write to it fails with bad_file_descriptor.
SafeReplacement::SafeReplacement(SafeReplacement&& other) noexcept
    : fs_(other.fs_), target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      targetExisted_(other.targetExisted_), handle_(other.handle_),
      open_(std::exchange(other.open_, false)), finished_(std::exchange(other.finished_, false)),
      pending_(std::exchange(other.pending_, false)), written_(other.written_),
      writing_(other.writing_) {}

SafeReplacement::~SafeReplacement() {
    abandon();
}

// Closes first, since Windows removes no open file. Each flag is cleared once its step is done, so
// calling this again, from the destructor for instance, does nothing. After a successful rename
// pending_ is false and nothing is removed.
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
    // Counted only on success, so after an error written() does not tell how much of the failed
    // block reached the file.
    if (written) {
        written_ += bytes.size();
        startWriting();
    }
    return written;
}

FileResult<std::uint64_t> SafeReplacement::copyFrom(FileHandle file, std::uint64_t offset,
                                                    std::uint64_t length) {
    if (!open_)
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    auto copied = fs_->copyData(file, offset, length, handle_);
    if (copied) {
        written_ += *copied;
        startWriting();
    }
    return copied;
}

void SafeReplacement::startWriting() {
    // A big file goes to the disk while the rest is written, not all at once when flushed.
    constexpr std::uint64_t kWritingStep = std::uint64_t{2} << 20;
    // With writes of 1 MiB the first does nothing; the second makes the difference 2 MiB and
    // starts the range from 0 to 2 MiB. What is left below a full step waits for the flush in
    // finish.
    if (written_ - writing_ < kWritingStep)
        return;
    fs_->startWriting(handle_, writing_, written_ - writing_);
    writing_ = written_;
}

FileResult<void> SafeReplacement::finish() {
    // commitTogether finishes every replacement and may then call commit, which finishes again;
    // the second call must succeed though the handle is closed.
    if (finished_)
        return {};
    if (!open_)
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    auto flushed = fs_->flush(handle_);
    // Cleared before the result of closing is looked at, otherwise abandon would close the same
    // handle twice.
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
    // Flushed and closed before the rename: the target's name must not reach the disk ahead of the
    // content it stands for.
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
    // Everything that can fail while writing is done for all files first, while no target has been
    // touched yet. A failure here leaves every target as it was.
    for (SafeReplacement* replacement : replacements)
        if (auto finished = replacement->finish(); !finished) {
            abandonAll();
            return finished;
        }
    if (replacements.empty())
        return {};
    // One rename needs neither journal nor second names.
    if (replacements.size() == 1)
        return replacements.front()->commit();
    // The file system of the first replacement does the work for all, so they must have been begun
    // on the same one.
    FileSystem& fs = *replacements.front()->fs_;
    // The old content of every target but the last, under a second name until all renames
    // are done; empty where the target did not exist. The last one is renamed only when all
    // others are in place, so it never has to be put back.
    std::vector<std::filesystem::path> old(replacements.size());
    const auto dropOld = [&] {
        for (std::size_t i = 0; i < old.size(); ++i)
            if (!old[i].empty())
                (void)fs.remove(old[i]);
    };
    // With three targets the contents of 0 and 1 are kept. A target that did not exist has nothing
    // to keep; putting it back means removing it.
    for (std::size_t i = 0; i + 1 < replacements.size(); ++i) {
        SafeReplacement& replacement = *replacements[i];
        if (!replacement.targetExisted_)
            continue;
        auto kept = keepUnderFreshName(fs, replacement.target_, folderOf(replacement.target_));
        if (!kept) {
            dropOld();
            abandonAll();
            return std::unexpected(kept.error());
        }
        old[i] = std::move(*kept);
    }

    Journal journal;
    std::vector<std::filesystem::path> folders;
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        const SafeReplacement& replacement = *replacements[i];
        // An empty `old` must stay empty, as that is how the journal says there is no second name;
        // it is not to be turned into some absolute path.
        journal.entries.push_back(
            {absoluteOf(replacement.temporary_), absoluteOf(replacement.target_),
             old[i].empty() ? old[i] : absoluteOf(old[i]), replacement.targetExisted_});
        // Made absolute and normal so that "out" and "./out" count as one folder and get one copy
        // of the journal.
        std::filesystem::path folder = absoluteOf(folderOf(replacement.target_)).lexically_normal();
        if (std::ranges::find(folders, folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    if (auto written = writeJournal(fs, journal, folders); !written) {
        dropOld();
        abandonAll();
        return written;
    }

    // Each folder once, however many of the targets it holds.
    const auto flushFolders = [&](std::size_t count) {
        std::vector<std::filesystem::path> flushed;
        for (std::size_t i = 0; i < count; ++i) {
            std::filesystem::path folder = folderOf(replacements[i]->target_);
            if (std::ranges::find(flushed, folder) != flushed.end())
                continue;
            (void)fs.flushFolder(folder);
            flushed.push_back(std::move(folder));
        }
    };
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        SafeReplacement& replacement = *replacements[i];
        // All copies of the journal are in place now. A run killed after any of these renames is
        // finished by the next cleanup of one of the folders, not undone.
        if (auto renamed = fs.rename(replacement.temporary_, replacement.target_); !renamed) {
            // The journal turns to undoing before anything is put back: without its first copy
            // a later run undoes it too.
            (void)fs.remove(journal.copies.front());
            (void)fs.flushFolder(folderOf(journal.copies.front()));
            // Affects only the replacements not renamed yet, this one included; those already in
            // place have pending_ false.
            abandonAll();
            // The targets already replaced get their old content back, the last one first. An
            // old content that cannot be put back stays under its second name.
            for (std::size_t back = i; back-- > 0;) {
                SafeReplacement& done = *replacements[back];
                if (!old[back].empty())
                    (void)fs.rename(std::exchange(old[back], {}), done.target_);
                else
                    (void)fs.remove(done.target_);
            }
            // What remains are second names of targets never replaced. If rename 1 of 3 fails, the
            // content of 0 has been put back and its entry emptied, while that of 1 is still
            // listed and goes here.
            dropOld();
            flushFolders(i);
            removeCopies(fs, journal);
            return renamed;
        }
        replacement.pending_ = false;
    }
    // Before the journal goes: with a copy missing while second names still exist, a later run
    // would undo the commit and put old contents back over some of the new ones.
    dropOld();
    flushFolders(replacements.size());
    removeCopies(fs, journal);
    return {};
}

FileResult<std::uint64_t> copyInto(FileSystem& fs, FileHandle file, std::uint64_t offset,
                                   std::uint64_t length, std::span<char> buffer,
                                   SafeReplacement& out) {
    std::uint64_t copied = 0;
    while (copied < length) {
        // Shortens the first block so that later ones start at multiples of the buffer size in the
        // output. With a buffer of 4096 and 1000 bytes written, the first block is 3096 and the
        // next starts at 4096. The buffer must not be empty, as its size is the divisor.
        const std::uint64_t room = buffer.size() - out.written() % buffer.size();
        const auto block = buffer.first(static_cast<std::size_t>(std::min(length - copied, room)));
        auto got = fs.readAt(file, offset + copied, block);
        if (!got)
            return std::unexpected(got.error());
        if (auto written = out.write(block.first(*got)); !written)
            return std::unexpected(written.error());
        copied += *got;
        // As in copyData, a short read ends the copy without an error, and the result tells how
        // much was copied.
        if (*got < block.size())
            break;
    }
    return copied;
}

} // namespace tavrin
