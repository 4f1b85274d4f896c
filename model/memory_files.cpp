/*
 * Keeps file contents in a map by name and open handles in a second map. Contents sit behind
 * shared pointers, so linked names share one buffer and a writer's handle keeps its buffer through
 * rename and remove. A reader gets a copy made at opening and doesn't see later writes. Failures
 * that concern names come back as error codes, but reading or writing through a handle that isn't
 * open throws from at().
 */
#include "model/memory_files.h"

#include <algorithm>
#include <cstring>

namespace tavrin {
namespace {

std::unexpected<std::error_code> error(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

} // namespace

// The pointer leads to the live buffer: later writes show through it, and it dangles once the last
// name and writer are gone.
const std::string* MemoryFiles::find(const std::string& name) const {
    const auto found = files_.find(name);
    return found == files_.end() ? nullptr : found->second.get();
}

std::map<std::string, std::string> MemoryFiles::contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& [name, bytes] : files_)
        contents.emplace(name, *bytes);
    return contents;
}

FileResult<FileHandle> MemoryFiles::openRead(const std::string& name) {
    const auto found = files_.find(name);
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    // A null second member marks the handle as a reader's.
    open_[next_] = {*found->second, nullptr};
    return next_++;
}

std::size_t MemoryFiles::readAt(FileHandle file, std::uint64_t offset, std::span<char> into) const {
    const std::string& bytes = open_.at(file).read;
    // Also keeps the subtraction below from wrapping. With 10 bytes, offset 8 and room for 4, the
    // count is min(4, 2) = 2.
    if (offset >= bytes.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(into.size(), bytes.size() - offset);
    std::memcpy(into.data(), bytes.data() + offset, count);
    return count;
}

FileResult<FileHandle> MemoryFiles::createNew(const std::string& name) {
    if (files_.contains(name))
        return error(std::errc::file_exists);
    // Map and handle share this buffer, so the file exists at once, empty, and each write shows
    // under its name before close.
    auto bytes = std::make_shared<std::string>();
    files_[name] = bytes;
    open_[next_] = {{}, std::move(bytes)};
    return next_++;
}

FileResult<void> MemoryFiles::write(FileHandle file, std::span<const char> bytes) {
    const Open& opened = open_.at(file);
    if (!opened.written)
        return error(std::errc::bad_file_descriptor);
    opened.written->append(bytes.data(), bytes.size());
    return {};
}

FileResult<void> MemoryFiles::rename(const std::string& from, const std::string& to) {
    const auto found = files_.find(from);
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    // The old name is erased before the new one is set, so renaming a file to itself keeps it. An
    // existing target is replaced.
    std::shared_ptr<std::string> bytes = std::move(found->second);
    files_.erase(found);
    files_[to] = std::move(bytes);
    return {};
}

FileResult<void> MemoryFiles::link(const std::string& from, const std::string& to) {
    const auto found = files_.find(from);
    if (found == files_.end())
        return error(std::errc::no_such_file_or_directory);
    if (files_.contains(to))
        return error(std::errc::file_exists);
    files_[to] = found->second;
    return {};
}

FileResult<void> MemoryFiles::remove(const std::string& name) {
    // Drops the name only; other links and an open writer keep the data.
    if (files_.erase(name) == 0)
        return error(std::errc::no_such_file_or_directory);
    return {};
}

// Lists direct children in name order; an unknown folder gives an empty list, not an error.
std::vector<std::string> MemoryFiles::namesIn(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files_)
        if (std::filesystem::path(name).parent_path() == folder)
            names.push_back(std::filesystem::path(name).filename().string());
    return names;
}

} // namespace tavrin
