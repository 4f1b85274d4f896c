#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

// Paths as UTF-8 text and back, the same on every system (a Windows path's narrow form is
// not UTF-8, so string() and a path made from a std::string do not round-trip there).
inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

inline std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

} // namespace tavrin
