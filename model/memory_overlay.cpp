/*
 * Sends each file operation either to the in-memory store or to the wrapped file system. Calls
 * with a path are sorted by folder and calls with a handle by its number, which works only while
 * the base's handles stay below kFirstHandle. Rename and link look at both paths and refuse to
 * cross between the two sides.
 */
#include "model/memory_overlay.h"

namespace tavrin {
namespace {

std::unexpected<std::error_code> error(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

// The store compares names as plain strings, so this must spell them exactly as put() and find()
// do, with generic_string().
std::string nameOf(const std::filesystem::path& file) {
    return file.generic_string();
}

} // namespace

// '<' and '>' are refused in Windows names and this folder is never made on Linux.
std::filesystem::path MemoryOverlay::folder() {
    return std::filesystem::path("<tavrin-memory>");
}

bool MemoryOverlay::inMemory(const std::filesystem::path& path) {
    // Only direct children count: a file in a subfolder has another parent and goes to the base.
    // The folder itself is included so that listing and flushing it stay in memory.
    return path.parent_path() == folder() || path == folder();
}

FileResult<FileHandle> MemoryOverlay::openRead(const std::filesystem::path& file) {
    if (!inMemory(file))
        return base_.openRead(file);
    return files_.openRead(nameOf(file));
}

FileResult<std::uint64_t> MemoryOverlay::size(FileHandle file) {
    if (!isOwnHandle(file))
        return base_.size(file);
    return files_.size(file);
}

FileResult<std::size_t> MemoryOverlay::readAt(FileHandle file, std::uint64_t offset,
                                              std::span<char> into) {
    if (!isOwnHandle(file))
        return base_.readAt(file, offset, into);
    return files_.readAt(file, offset, into);
}

FileResult<FileHandle> MemoryOverlay::createNew(const std::filesystem::path& file,
                                                const std::filesystem::path& like) {
    // The base knows nothing of files in memory, so a like from there is replaced by an empty
    // path. For a new file in memory, like is not used.
    if (!inMemory(file))
        return base_.createNew(file, inMemory(like) ? std::filesystem::path() : like);
    return files_.createNew(nameOf(file));
}

FileResult<void> MemoryOverlay::write(FileHandle file, std::span<const char> bytes) {
    if (!isOwnHandle(file))
        return base_.write(file, bytes);
    return files_.write(file, bytes);
}

FileResult<void> MemoryOverlay::flush(FileHandle file) {
    if (!isOwnHandle(file))
        return base_.flush(file);
    // Written bytes are already in the shared buffer, so there is nothing to push out.
    return {};
}

FileResult<void> MemoryOverlay::close(FileHandle file) {
    if (!isOwnHandle(file))
        return base_.close(file);
    files_.close(file);
    return {};
}

FileResult<void> MemoryOverlay::rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) {
    if (!inMemory(from) && !inMemory(to))
        return base_.rename(from, to);
    // At least one path is in memory by now. If the other is not, the answer is the one a system
    // gives for a rename between two disks, and the caller has to copy instead.
    if (!inMemory(from) || !inMemory(to))
        return error(std::errc::cross_device_link);
    return files_.rename(nameOf(from), nameOf(to));
}

FileResult<void> MemoryOverlay::link(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
    if (!inMemory(from) && !inMemory(to))
        return base_.link(from, to);
    // Names on different sides can't share one buffer, so this is refused like a rename.
    if (!inMemory(from) || !inMemory(to))
        return error(std::errc::cross_device_link);
    return files_.link(nameOf(from), nameOf(to));
}

FileResult<void> MemoryOverlay::remove(const std::filesystem::path& file) {
    if (!inMemory(file))
        return base_.remove(file);
    return files_.remove(nameOf(file));
}

FileResult<EntryKind> MemoryOverlay::kindOf(const std::filesystem::path& entry) {
    if (!inMemory(entry))
        return base_.kindOf(entry);
    // Only stored names are known here, so the bare folder is Absent unless something was put
    // under that very name.
    return files_.kindOf(nameOf(entry));
}

FileResult<std::vector<std::string>> MemoryOverlay::namesIn(const std::filesystem::path& folder) {
    if (!inMemory(folder))
        return base_.namesIn(folder);
    return files_.namesIn(folder);
}

FileResult<void> MemoryOverlay::flushFolder(const std::filesystem::path& folder) {
    if (!inMemory(folder))
        return base_.flushFolder(folder);
    return {};
}

} // namespace tavrin
