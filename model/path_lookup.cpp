#include "path_lookup.h"

#include "model/ascii_case.h"

#include <optional>
#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using NameView = std::basic_string_view<fs::path::value_type>;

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
        fs::path candidate = it->path().filename();
        if (equalIgnoringAsciiCase(NameView(candidate.native()), NameView(name.native())) &&
            (!found || candidate < *found))
            found = std::move(candidate);
    }
    return found;
}

} // namespace

fs::path findIgnoringCase(const fs::path& base, const fs::path& relative) {
    fs::path found = base;
    bool resolving = true;
    for (const fs::path& component : relative) {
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
