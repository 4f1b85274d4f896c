/*
 * Keeps a file tree in memory and lets a chosen changing step fail. Paths become plain strings for
 * one shared store, while entries of another kind sit in a separate map that several calls consult
 * first. Creating, writing, flushing, renaming, linking and removing each pass through one counter
 * before they reach the store, so an injected failure leaves the files as they were. Reading,
 * closing, listing and flushing a folder are not counted.
 */
#include "fuzz/memory_file_system.h"

#include <cstdlib>

namespace tavrin::fuzz {
namespace {

std::unexpected<std::error_code> error(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

} // namespace

// The counter rises first, so steps are numbered from 1. With failAt_ 3 only the third step fails;
// with killAt_ 3 the third and all later ones fail until restart().
bool MemoryFileSystem::change() {
    ++changes_;
    if (killAt_ > 0 && changes_ >= killAt_)
        killed_ = true;
    if (!killed_ && changes_ != failAt_)
        return false;
    // Stays set across restart(), so it tells whether a step has failed in any process so far.
    failed_ = true;
    return true;
}

FileResult<FileHandle> MemoryFileSystem::openRead(const std::filesystem::path& file) {
    // The map is searched by the exact string, so a path must be spelled as putSpecial received
    // it.
    if (special_.contains(file.string()))
        return std::unexpected(notRegularFileError());
    return files_.openRead(file.string());
}

FileResult<std::uint64_t> MemoryFileSystem::size(FileHandle file) {
    return files_.size(file);
}

FileResult<std::size_t> MemoryFileSystem::readAt(FileHandle file, std::uint64_t offset,
                                                 std::span<char> into) {
    return files_.readAt(file, offset, into);
}

FileResult<FileHandle> MemoryFileSystem::createNew(const std::filesystem::path& file,
                                                   const std::filesystem::path&) {
    if (change())
        return error(std::errc::no_space_on_device);
    // Checked after counting: a refusal for a taken name still uses up a step.
    if (special_.contains(file.string()))
        return error(std::errc::file_exists);
    return files_.createNew(file.string());
}

FileResult<void> MemoryFileSystem::write(FileHandle file, std::span<const char> bytes) {
    if (change())
        return error(std::errc::no_space_on_device);
    return files_.write(file, bytes);
}

FileResult<void> MemoryFileSystem::flush(FileHandle file) {
    // Memory needs no flushing, yet the call counts, so that a fault can fall between a write and
    // a rename.
    if (change())
        return error(std::errc::io_error);
    // A handle that is not open is the caller's fault, which the fuzzer must report.
    if (!files_.isOpen(file))
        std::abort();
    return {};
}

FileResult<void> MemoryFileSystem::close(FileHandle file) {
    files_.close(file);
    return {};
}

FileResult<void> MemoryFileSystem::rename(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    if (change())
        return error(std::errc::io_error);
    if (special_.contains(to.string()))
        return error(std::errc::is_a_directory);
    return files_.rename(from.string(), to.string());
}

FileResult<void> MemoryFileSystem::link(const std::filesystem::path& from,
                                        const std::filesystem::path& to) {
    if (change())
        return error(std::errc::io_error);
    return files_.link(from.string(), to.string());
}

FileResult<void> MemoryFileSystem::remove(const std::filesystem::path& file) {
    if (change())
        return error(std::errc::io_error);
    return files_.remove(file.string());
}

FileResult<EntryKind> MemoryFileSystem::kindOf(const std::filesystem::path& entry) {
    if (special_.contains(entry.string()))
        return EntryKind::Other;
    return files_.kindOf(entry.string());
}

FileResult<std::vector<std::string>>
MemoryFileSystem::namesIn(const std::filesystem::path& folder) {
    return files_.namesIn(folder);
}

FileResult<void> MemoryFileSystem::flushFolder(const std::filesystem::path&) {
    return {};
}

} // namespace tavrin::fuzz
