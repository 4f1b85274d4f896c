#include "wine_registry.h"

#include "model/ascii_case.h"
#include "model/text_codec.h"

#include <algorithm>
#include <cstdint>

namespace tavrin {
namespace {

// Wine stores UTF-16 code units; a pair of surrogates is one character.
std::string utf8Of(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        const bool high = cp >= 0xD800 && cp < 0xDC00;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00u);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        appendUtf8(out, cp);
    }
    return out;
}

// Reads an escaped text up to the unescaped `end` character and moves `in` past it, the way
// Wine writes texts: "\\", "\"", C escapes, "\x" and up to four hexadecimal digits, "\" and up
// to three octal digits; any other escaped character stands for itself.
std::optional<std::string> takeEscaped(std::string_view& in, char end) {
    std::u16string units;
    std::size_t i = 0;
    while (i < in.size() && in[i] != end) {
        char c = in[i++];
        if (c != '\\' || i == in.size()) {
            units += static_cast<char16_t>(static_cast<unsigned char>(c));
            continue;
        }
        c = in[i++];
        switch (c) {
        case 'a':
            units += u'\a';
            break;
        case 'b':
            units += u'\b';
            break;
        case 'e':
            units += u'\x1b';
            break;
        case 'f':
            units += u'\f';
            break;
        case 'n':
            units += u'\n';
            break;
        case 'r':
            units += u'\r';
            break;
        case 't':
            units += u'\t';
            break;
        case 'v':
            units += u'\v';
            break;
        case 'x': {
            if (i == in.size() || hexDigitValue(in[i]) < 0) {
                units += u'x';
                break;
            }
            std::uint32_t unit = 0;
            for (int digits = 0; digits < 4 && i < in.size() && hexDigitValue(in[i]) >= 0; ++digits)
                unit = unit * 16 + static_cast<std::uint32_t>(hexDigitValue(in[i++]));
            units += static_cast<char16_t>(unit);
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                std::uint32_t unit = static_cast<std::uint32_t>(c - '0');
                for (int digits = 1; digits < 3 && i < in.size() && in[i] >= '0' && in[i] <= '7';
                     ++digits)
                    unit = unit * 8 + static_cast<std::uint32_t>(in[i++] - '0');
                units += static_cast<char16_t>(unit);
            } else {
                units += static_cast<char16_t>(static_cast<unsigned char>(c));
            }
        }
    }
    if (i == in.size())
        return std::nullopt;
    in.remove_prefix(i + 1);
    return utf8Of(units);
}

bool takePrefix(std::string_view& in, std::string_view prefix) {
    if (!in.starts_with(prefix))
        return false;
    in.remove_prefix(prefix.size());
    return true;
}

// A value line: "name"=data or @=data. String data is "text" or str(type):"text".
std::optional<RegistryKey::Value> parseValue(std::string_view line) {
    RegistryKey::Value value;
    if (takePrefix(line, "\"")) {
        auto name = takeEscaped(line, '"');
        if (!name)
            return std::nullopt;
        value.name = std::move(*name);
    } else if (!takePrefix(line, "@")) {
        return std::nullopt;
    }
    if (!takePrefix(line, "="))
        return std::nullopt;
    if (takePrefix(line, "str(")) {
        const auto close = line.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        line.remove_prefix(close + 2);
    }
    if (takePrefix(line, "\""))
        value.text = takeEscaped(line, '"');
    return value;
}

// A key line: [escaped name] followed by the time of its last change.
std::optional<std::string> parseKeyName(std::string_view line) {
    if (!takePrefix(line, "["))
        return std::nullopt;
    return takeEscaped(line, ']');
}

} // namespace

std::optional<RegistryKey> findRegistryKey(std::string_view registryText,
                                           std::string_view keyName) {
    std::optional<RegistryKey> key;
    while (!registryText.empty()) {
        const auto lineEnd = registryText.find('\n');
        const std::string_view line = registryText.substr(0, lineEnd);
        registryText.remove_prefix(lineEnd == std::string_view::npos ? registryText.size()
                                                                     : lineEnd + 1);
        if (line.starts_with('[')) {
            if (key)
                break;
            const auto name = parseKeyName(line);
            if (name && equalIgnoringAsciiCase<char>(*name, keyName))
                key.emplace();
        } else if (key) {
            if (auto value = parseValue(line))
                key->values.push_back(std::move(*value));
        }
    }
    return key;
}

std::optional<std::string> QueryRegValue(const RegistryKey& key, std::string_view valueName) {
    const auto value = std::ranges::find_if(key.values, [&](const RegistryKey::Value& v) {
        return equalIgnoringAsciiCase<char>(v.name, valueName);
    });
    if (value == key.values.end())
        return std::nullopt;
    return value->text;
}

} // namespace tavrin
