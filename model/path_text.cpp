/*
 * Converts paths to UTF-8 text and back. On Windows both directions go through code points,
 * joining and splitting surrogate pairs by hand; elsewhere the bytes pass unchanged and only
 * shownPath replaces malformed ones.
 */
#include "model/path_text.h"

#include "model/text_codec.h"

namespace tavrin {

#ifdef _WIN32

namespace {

// UTF-16 units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8OfUnits(std::wstring_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = static_cast<char16_t>(units[i]);
        const bool high = cp >= 0xD800 && cp < 0xDC00;
        // Checks the bound itself, so a high surrogate in last place counts as unpaired.
        const auto low = [&](std::size_t at) {
            return at < units.size() && static_cast<char16_t>(units[at]) >= 0xDC00 &&
                   static_cast<char16_t>(units[at]) < 0xE000;
        };
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The ++i consumes the second half, which would otherwise be read again as unpaired.
        if (high && low(i + 1))
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(units[++i]) - 0xDC00u);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        appendUtf8(out, cp);
    }
    return out;
}

} // namespace

std::string utf8Of(const std::filesystem::path& path) {
    return utf8OfUnits(path.native());
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    // Malformed UTF-8 reads as U+FFFD, as everywhere else; then every character converts.
    const std::string valid = decodeText(text, TextEncoding::Utf8);
    std::wstring units;
    for (std::size_t i = 0; i < valid.size();) {
        const auto lead = static_cast<unsigned char>(valid[i]);
        // The lead byte alone can settle the length because the text is valid by now.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length bits, and each following byte adds six more: E2 82 AC goes
        // 0x2, 0x82, 0x20AC.
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < valid.size(); ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(valid[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (cp >= 0x10000) {
            // The reverse of the joining above: 0x1F600 leaves 0xF600, whose upper ten bits give
            // D83D and lower ten DE00.
            cp -= 0x10000;
            units += static_cast<wchar_t>(0xD800 + (cp >> 10));
            units += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        } else {
            units += static_cast<wchar_t>(cp);
        }
    }
    return std::filesystem::path(std::move(units));
}

std::string shownPath(const std::filesystem::path& path) {
    // utf8Of has already replaced unpaired surrogates, so nothing is left to repair.
    return utf8Of(path);
}

#else

std::string utf8Of(const std::filesystem::path& path) {
    return path.native();
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::string(text));
}

std::string shownPath(const std::filesystem::path& path) {
    // For display only: once a byte has become U+FFFD, the text no longer leads back to the file.
    return decodeText(path.native(), TextEncoding::Utf8);
}

#endif

} // namespace tavrin
