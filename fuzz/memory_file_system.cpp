#include "fuzz/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace tavrin::fuzz {
namespace {

std::unexpected<std::error_code> error(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

} // namespace

std::map<std::string, std::string> MemoryFileSystem::files() const {
    std::map<std::string, std::string> contents;
    for (const auto& [path, bytes] : files_)
        contents.emplace(path, *bytes);
    return contents;
}

bool MemoryFileSystem::change() {
    ++changes_;
    if (killAt_ > 0 && changes_ >= killAt_)
        killed_ = true;
    if (!killed_ && changes_ != failAt_)
        return false;
    failed_ = true;
    return true;
}

FileResult<FileHandle> MemoryFileSystem::openRead(const std::filesystem::path& file) {
    if (special_.contains(file.string()))
        return std::unexpected(notRegularFileError());
    const auto found = files_.find(file.string());
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    open_[next_] = {file.string(), *found->second, false};
    return next_++;
}

FileResult<std::uint64_t> MemoryFileSystem::size(FileHandle file) {
    return open_.at(file).bytes.size();
}

FileResult<std::size_t> MemoryFileSystem::readAt(FileHandle file, std::uint64_t offset,
                                                 std::span<char> into) {
    const std::string& bytes = open_.at(file).bytes;
    if (offset >= bytes.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(into.size(), bytes.size() - offset);
    std::memcpy(into.data(), bytes.data() + offset, count);
    return count;
}

FileResult<FileHandle> MemoryFileSystem::createNew(const std::filesystem::path& file,
                                                   const std::filesystem::path&) {
    if (change())
        return error(std::errc::no_space_on_device);
    if (files_.contains(file.string()) || special_.contains(file.string()))
        return error(std::errc::file_exists);
    files_[file.string()] = std::make_shared<std::string>();
    open_[next_] = {file.string(), {}, true};
    return next_++;
}

FileResult<void> MemoryFileSystem::write(FileHandle file, std::span<const char> bytes) {
    if (change())
        return error(std::errc::no_space_on_device);
    Open& opened = open_.at(file);
    if (!opened.writing)
        return error(std::errc::bad_file_descriptor);
    const auto found = files_.find(opened.path);
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    found->second->append(bytes.data(), bytes.size());
    return {};
}

FileResult<void> MemoryFileSystem::flush(FileHandle file) {
    if (change())
        return error(std::errc::io_error);
    (void)open_.at(file);
    return {};
}

FileResult<void> MemoryFileSystem::close(FileHandle file) {
    open_.erase(file);
    return {};
}

FileResult<void> MemoryFileSystem::rename(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    if (change())
        return error(std::errc::io_error);
    const auto found = files_.find(from.string());
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    if (special_.contains(to.string()))
        return error(std::errc::is_a_directory);
    std::shared_ptr<std::string> bytes = std::move(found->second);
    files_.erase(found);
    files_[to.string()] = std::move(bytes);
    return {};
}

FileResult<void> MemoryFileSystem::link(const std::filesystem::path& from,
                                        const std::filesystem::path& to) {
    if (change())
        return error(std::errc::io_error);
    const auto found = files_.find(from.string());
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    if (files_.contains(to.string()))
        return error(std::errc::file_exists);
    // The second name stands for the same data, as a hard link does.
    files_[to.string()] = found->second;
    return {};
}

FileResult<void> MemoryFileSystem::remove(const std::filesystem::path& file) {
    if (change())
        return error(std::errc::io_error);
    if (files_.erase(file.string()) == 0)
        return error(std::errc::no_such_file_or_directory);
    return {};
}

FileResult<EntryKind> MemoryFileSystem::kindOf(const std::filesystem::path& entry) {
    if (special_.contains(entry.string()))
        return EntryKind::Other;
    return files_.contains(entry.string()) ? EntryKind::RegularFile : EntryKind::Absent;
}

FileResult<std::vector<std::string>>
MemoryFileSystem::namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : files_)
        if (std::filesystem::path(path).parent_path() == folder)
            names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

FileResult<void> MemoryFileSystem::flushFolder(const std::filesystem::path&) {
    return {};
}

} // namespace tavrin::fuzz
