#include "model/memory_overlay.h"

#include <algorithm>
#include <cstring>

namespace tavrin {
namespace {

std::unexpected<std::error_code> error(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

} // namespace

// '<' and '>' are refused in Windows names and this folder is never made on Linux.
std::filesystem::path MemoryOverlay::folder() {
    return std::filesystem::path("<tavrin-memory>");
}

bool MemoryOverlay::inMemory(const std::filesystem::path& path) {
    return path.parent_path() == folder() || path == folder();
}

void MemoryOverlay::put(const std::filesystem::path& file, std::string bytes) {
    files_[file.generic_string()] = std::move(bytes);
}

const std::string* MemoryOverlay::find(const std::filesystem::path& file) const {
    const auto found = files_.find(file.generic_string());
    return found == files_.end() ? nullptr : &found->second;
}

FileResult<FileHandle> MemoryOverlay::openRead(const std::filesystem::path& file) {
    if (!inMemory(file))
        return base_.openRead(file);
    const auto found = files_.find(file.generic_string());
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    open_[next_] = {found->first, found->second, false};
    return next_++;
}

FileResult<std::uint64_t> MemoryOverlay::size(FileHandle file) {
    if (!isOwnHandle(file))
        return base_.size(file);
    return open_.at(file).bytes.size();
}

FileResult<std::size_t> MemoryOverlay::readAt(FileHandle file, std::uint64_t offset,
                                              std::span<char> into) {
    if (!isOwnHandle(file))
        return base_.readAt(file, offset, into);
    const std::string& bytes = open_.at(file).bytes;
    if (offset >= bytes.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(into.size(), bytes.size() - offset);
    std::memcpy(into.data(), bytes.data() + offset, count);
    return count;
}

FileResult<FileHandle> MemoryOverlay::createNew(const std::filesystem::path& file,
                                                const std::filesystem::path& like) {
    if (!inMemory(file))
        return base_.createNew(file, inMemory(like) ? std::filesystem::path() : like);
    const std::string name = file.generic_string();
    if (files_.contains(name))
        return error(std::errc::file_exists);
    files_[name] = {};
    open_[next_] = {name, {}, true};
    return next_++;
}

FileResult<void> MemoryOverlay::write(FileHandle file, std::span<const char> bytes) {
    if (!isOwnHandle(file))
        return base_.write(file, bytes);
    Open& opened = open_.at(file);
    if (!opened.writing)
        return error(std::errc::bad_file_descriptor);
    files_[opened.path].append(bytes.data(), bytes.size());
    return {};
}

FileResult<void> MemoryOverlay::flush(FileHandle file) {
    if (!isOwnHandle(file))
        return base_.flush(file);
    return {};
}

FileResult<void> MemoryOverlay::close(FileHandle file) {
    if (!isOwnHandle(file))
        return base_.close(file);
    open_.erase(file);
    return {};
}

FileResult<void> MemoryOverlay::rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) {
    if (!inMemory(from) && !inMemory(to))
        return base_.rename(from, to);
    if (!inMemory(from) || !inMemory(to))
        return error(std::errc::cross_device_link);
    const auto found = files_.find(from.generic_string());
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    std::string bytes = std::move(found->second);
    files_.erase(found);
    files_[to.generic_string()] = std::move(bytes);
    return {};
}

FileResult<void> MemoryOverlay::link(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
    if (!inMemory(from) && !inMemory(to))
        return base_.link(from, to);
    if (!inMemory(from) || !inMemory(to))
        return error(std::errc::cross_device_link);
    const auto found = files_.find(from.generic_string());
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    if (files_.contains(to.generic_string()))
        return error(std::errc::file_exists);
    // The files are never changed in place, so a copy behaves as a second name.
    files_[to.generic_string()] = found->second;
    return {};
}

FileResult<void> MemoryOverlay::remove(const std::filesystem::path& file) {
    if (!inMemory(file))
        return base_.remove(file);
    if (files_.erase(file.generic_string()) == 0)
        return error(std::errc::no_such_file_or_directory);
    return {};
}

FileResult<EntryKind> MemoryOverlay::kindOf(const std::filesystem::path& entry) {
    if (!inMemory(entry))
        return base_.kindOf(entry);
    return files_.contains(entry.generic_string()) ? EntryKind::RegularFile : EntryKind::Absent;
}

FileResult<std::vector<std::string>> MemoryOverlay::namesIn(const std::filesystem::path& folder) {
    if (!inMemory(folder))
        return base_.namesIn(folder);
    std::vector<std::string> names;
    for (const auto& [path, bytes] : files_)
        if (std::filesystem::path(path).parent_path() == folder)
            names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

FileResult<void> MemoryOverlay::flushFolder(const std::filesystem::path& folder) {
    if (!inMemory(folder))
        return base_.flushFolder(folder);
    return {};
}

} // namespace tavrin
