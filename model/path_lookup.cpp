/*
 * Resolves a relative path one component at a time, trying the exact name first and listing the
 * folder only when that is missing. One version asks the disk through std::filesystem, the other a
 * FileSystem, with the same loop in both. Neither reports an error: a folder that can't be listed
 * just gives no match.
 */
#include "path_lookup.h"

#include "model/ascii_case.h"
#include "model/file_system.h"
#include "model/path_text.h"

#include <optional>
#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using NameView = std::basic_string_view<fs::path::value_type>;

// The overload with an error code keeps a failed lookup from throwing.
bool entryExists(const fs::path& entry) {
    std::error_code error;
    // A dangling link still holds the exact name.
    return fs::exists(fs::symlink_status(entry, error));
}

// The entry of `folder` named like `name` but for case; the first in name order when several are.
std::optional<fs::path> entryIgnoringCase(const fs::path& folder, const fs::path& name) {
    std::optional<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Directory order is unspecified, so the smallest name is kept to make the choice
        // repeatable: of Data and DATA, DATA wins. An error midway ends the loop with the best
        // match so far.
        fs::path candidate = it->path().filename();
        if (equalIgnoringAsciiCase(NameView(candidate.native()), NameView(name.native())) &&
            (!found || candidate < *found))
            found = std::move(candidate);
    }
    return found;
}

// The same through a FileSystem, whose names are UTF-8 on Windows and bytes elsewhere.
std::optional<fs::path> entryIgnoringCase(FileSystem& files, const fs::path& folder,
                                          const fs::path& name) {
    auto names = files.namesIn(folder);
    if (!names)
        return std::nullopt;
    const std::string wanted = utf8Of(name);
    std::optional<std::string> found;
    for (std::string& candidate : *names)
        if (equalIgnoringAsciiCase<char>(candidate, wanted) && (!found || candidate < *found))
            found = std::move(candidate);
    if (!found)
        return std::nullopt;
    return pathFromUtf8(*found);
}

} // namespace

// The second path must be relative, since joining an absolute one would discard base.
fs::path findIgnoringCase(FileSystem& files, const fs::path& base, const fs::path& relative) {
    fs::path found = base;
    bool resolving = true;
    for (const fs::path& component : relative) {
        // A trailing slash yields an empty last component, which is joined without a lookup and so
        // keeps the slash.
        if (resolving && !component.empty()) {
            const auto kind = files.kindOf(found / component);
            // A failed query is treated like a missing entry, so the listing still gets its
            // chance.
            if (!kind || *kind == EntryKind::Absent) {
                if (auto match = entryIgnoringCase(files, found, component)) {
                    found /= *match;
                    continue;
                }
                // Nothing can exist below a missing component, so the rest is joined without
                // further lookups.
                resolving = false;
            }
        }
        found /= component;
    }
    return found;
}

fs::path findIgnoringCase(const fs::path& base, const fs::path& relative) {
    fs::path found = base;
    bool resolving = true;
    for (const fs::path& component : relative) {
        // With data/COW.CRE on disk, DATA/cow.cre becomes data and then data/COW.CRE, because each
        // step searches the folder already corrected.
        if (resolving && !component.empty() && !entryExists(found / component)) {
            if (auto match = entryIgnoringCase(found, component)) {
                found /= *match;
                continue;
            }
            resolving = false;
        }
        found /= component;
    }
    return found;
}

} // namespace tavrin
