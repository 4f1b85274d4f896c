/*
 * Converts text between UTF-8 and the bytes of a game file, and tells whether a text fits a field.
 * decodeText, encodeText and fitsEncoding choose by encoding: Windows-1252 goes through single
 * code points and the kHighControls table, while UTF-8 is only scanned by wellFormedLength and
 * copied. textFieldRefusal tests the fit before it measures, because encoding replaces what it
 * cannot hold without a word. cutToWidth works on bytes that are already encoded. The functions
 * share no state beyond the constant table.
 */
#include "text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace tavrin {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the bytes are their own code point.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte 0x80 takes entry 0 and gives U+20AC; byte 0xE9 lies outside the table and gives U+00E9.
char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80u];
    return byte;
}

// The inverse of codePointOf. Code points 0x80 to 0x9F must go through the table: U+0081 is found
// at index 1 and gives 0x81, but U+0080 is not in it and gives nullopt.
std::optional<unsigned char> byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Decodes one UTF-8 sequence at pos; nullopt for a malformed one (pos then moves by one byte).
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& pos) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative and pass the
    // ASCII test below.
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        // The test comes before pos moves, so a byte that does not continue the character is left
        // for the next call to read as a lead.
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 * 64 + 0x29 =
        // 233, which is U+00E9.
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3Fu);
    }
    return cp;
}

// The length of the well-formed UTF-8 character at pos (no overlong form, no surrogate, nothing
// beyond U+10FFFF), or 0.
std::size_t wellFormedLength(std::string_view s, std::size_t pos) {
    // The lambda checks no bounds: pos must lie inside s, and the bytes after the first may be
    // read only once the length test below has passed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first code point that needs three bytes. ED 9F BF is U+D7FF, the
        // last before the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 80 80 is U+10000, the first code point that needs four bytes. F4 8F BF BF is
        // U+10FFFF, the last there is.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() - pos < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Well-formed characters copied, every other byte replaced by `replacement`.
std::string repairedUtf8(std::string_view s, std::string_view replacement) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t length = wellFormedLength(s, pos);
        if (length == 0) {
            out += replacement;
            // Moving one byte gives each bad byte its own replacement: a text ending in the
            // unfinished E2 82 ends in two of them.
            ++pos;
            continue;
        }
        out += s.substr(pos, length);
        pos += length;
    }
    return out;
}

bool isWellFormedUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t length = wellFormedLength(s, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// How many bytes a character beginning with this byte takes, 0 for a byte that begins none.
std::size_t expectedLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    // ASCII bytes land here too. cutToWidth only asks whether the result exceeds a distance of at
    // least 1, so 0 serves as well as 1.
    return 0;
}

} // namespace

// Picks the shortest form by range: U+20AC is below 0x10000 and gives E2 82 AC. Surrogates and
// values beyond U+10FFFF are not tested for, so the caller must pass a real code point.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    // Only a starting size: a byte from the table can grow to three bytes of UTF-8.
    out.reserve(bytes.size());
    for (char c : bytes)
        appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string toWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto cp = nextCodePoint(utf8, pos);
        // A malformed sequence and a character without a byte both end as nullopt here, and so as
        // "?".
        const auto byte = cp ? byteOf(*cp) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

bool fitsWindows1252(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto cp = nextCodePoint(utf8, pos);
        // These are the two cases toWindows1252 turns into "?". Testing them here tells a replaced
        // character from a question mark the text really holds.
        if (!cp || !byteOf(*cp))
            return false;
    }
    return true;
}

std::string decodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return fromWindows1252(bytes);
    return repairedUtf8(bytes, "\uFFFD");
}

std::string encodeText(std::string_view utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return toWindows1252(utf8);
    // The one-byte replacement keeps the length: the result has as many bytes as the text,
    // malformed or not.
    return repairedUtf8(utf8, "?");
}

bool fitsEncoding(std::string_view utf8, TextEncoding encoding) {
    return encoding == TextEncoding::Windows1252 ? fitsWindows1252(utf8) : isWellFormedUtf8(utf8);
}

std::string_view cutToWidth(std::string_view bytes, std::size_t width, TextEncoding encoding) {
    // In Windows-1252 this cut is final, since any byte boundary is a character boundary.
    std::size_t end = std::min(width, bytes.size());
    if (encoding == TextEncoding::Utf8) {
        // The last character that starts within the cut; it goes when it does not end there.
        for (std::size_t back = 1; back <= 3 && back <= end; ++back) {
            // Looks back over continuation bytes for the lead. Three steps are enough, because a
            // character takes at most four bytes and one that starts four back is complete.
            const auto byte = static_cast<unsigned char>(bytes[end - back]);
            if ((byte & 0xC0) == 0x80)
                continue;
            // With "ab" and E2 82 AC cut to 4, the lead is found at back = 2 but needs 3 bytes, so
            // end drops to 2. Cut to 5, it is found at back = 3 and stays.
            if (expectedLength(byte) > back)
                end -= back;
            break;
        }
    }
    return bytes.substr(0, end);
}

std::optional<std::string> textFieldRefusal(std::string_view utf8, std::size_t width,
                                            TextEncoding encoding) {
    if (!fitsEncoding(utf8, encoding))
        return encoding == TextEncoding::Utf8
                   ? std::string("not valid UTF-8")
                   : std::string("a character that Windows-1252 cannot hold");
    // The text fits by now, so nothing is replaced and this is the true stored size. In
    // Windows-1252 it is also the number of characters, which the first message below relies on.
    const std::size_t length = encodeText(utf8, encoding).size();
    if (length <= width)
        return std::nullopt;
    if (encoding == TextEncoding::Windows1252)
        return "longer than " + std::to_string(width) + " characters";
    return "longer than the " + std::to_string(width) +
           " bytes the field holds in UTF-8 (it takes " + std::to_string(length) + ")";
}

} // namespace tavrin
