#include "wine_registry.h"

#include "model/ascii_case.h"
#include "model/text_codec.h"

#include <algorithm>
#include <array>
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

namespace {

// Whether Wine writes every character of the name as it is (a backslash doubled): printable
// ASCII other than the brackets. Such a name is found without decoding a line.
bool writtenPlain(std::string_view name) {
    return std::ranges::all_of(
        name, [](char c) { return c >= 0x20 && c < 0x7F && c != '[' && c != ']'; });
}

// Whether a key line names the key: compared as Wine writes the name, without decoding the
// line; a name Wine may escape otherwise is decoded from a line with other escapes to be sure.
bool namesKey(std::string_view line, std::string_view escapedName, std::string_view name,
              bool plain) {
    if (line.size() > escapedName.size() + 1 && line[escapedName.size() + 1] == ']' &&
        equalIgnoringAsciiCase<char>(line.substr(1, escapedName.size()), escapedName))
        return true;
    if (plain)
        return false;
    const std::size_t close = line.find(']');
    const std::string_view inside =
        line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
    bool otherEscape = false;
    for (std::size_t i = 0; i < inside.size() && !otherEscape; ++i)
        if (inside[i] == '\\') {
            otherEscape = i + 1 >= inside.size() || inside[i + 1] != '\\';
            ++i;
        }
    if (!otherEscape)
        return false;
    const auto decoded = parseKeyName(line);
    return decoded && equalIgnoringAsciiCase<char>(*decoded, name);
}

std::string escapedKeyName(std::string_view name) {
    std::string escaped;
    for (const char c : name) {
        escaped += c;
        if (c == '\\')
            escaped += c;
    }
    return escaped;
}

// The keys of the names, line by line: a key runs from its line to the next key's.
class KeyFinder {
public:
    explicit KeyFinder(std::span<const std::string_view> names)
        : names_(names.begin(), names.end()) {
        for (const std::string_view name : names) {
            escaped_.push_back(escapedKeyName(name));
            plain_.push_back(writtenPlain(name));
        }
        keys_.resize(names.size());
        closed_.resize(names.size(), false);
    }

    void line(std::string_view text) {
        if (text.starts_with('[')) {
            if (open_)
                closed_[*open_] = true;
            open_.reset();
            for (std::size_t i = 0; i < names_.size(); ++i)
                if (!keys_[i] && namesKey(text, escaped_[i], names_[i], plain_[i])) {
                    keys_[i].emplace();
                    open_ = i;
                    break;
                }
        } else if (open_) {
            if (auto value = parseValue(text))
                keys_[*open_]->values.push_back(std::move(*value));
        }
    }

    bool done() const {
        return std::ranges::all_of(closed_, [](bool closed) { return closed; });
    }

    std::vector<std::optional<RegistryKey>> take() { return std::move(keys_); }

private:
    std::vector<std::string_view> names_;
    std::vector<std::string> escaped_;
    std::vector<bool> plain_;
    std::vector<std::optional<RegistryKey>> keys_;
    std::vector<bool> closed_;
    std::optional<std::size_t> open_;
};

// A line longer than any key's or value's in a registry Wine writes is skipped.
constexpr std::size_t kLongestLine = 1 << 20;

} // namespace

std::optional<RegistryKey> findRegistryKey(std::string_view registryText,
                                           std::string_view keyName) {
    const std::array names = {keyName};
    KeyFinder finder(names);
    while (!registryText.empty() && !finder.done()) {
        const auto lineEnd = registryText.find('\n');
        finder.line(registryText.substr(0, lineEnd));
        registryText.remove_prefix(lineEnd == std::string_view::npos ? registryText.size()
                                                                     : lineEnd + 1);
    }
    return std::move(finder.take().front());
}

std::vector<std::optional<RegistryKey>>
findRegistryKeys(FileSystem& fs, const std::filesystem::path& registryFile,
                 std::span<const std::string_view> keyNames) {
    KeyFinder finder(keyNames);
    auto opened = openForReading(fs, registryFile);
    if (!opened)
        return std::vector<std::optional<RegistryKey>>(keyNames.size());
    std::vector<char> block(kCopyBlockSize);
    std::string partial;   // a line the block ended inside
    bool skipping = false; // the rest of a line too long to keep
    for (std::uint64_t at = 0; at < opened->length && !finder.done();) {
        auto got = fs.readAt(opened->file.handle(), at, block);
        if (!got)
            return std::vector<std::optional<RegistryKey>>(keyNames.size());
        if (*got == 0)
            break;
        at += *got;
        std::string_view rest(block.data(), *got);
        while (!rest.empty() && !finder.done()) {
            const std::size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                if (!skipping && partial.size() + rest.size() <= kLongestLine) {
                    partial.append(rest);
                } else {
                    skipping = true;
                    partial.clear();
                }
                break;
            }
            if (!skipping) {
                if (partial.empty()) {
                    finder.line(rest.substr(0, end));
                } else {
                    partial.append(rest.substr(0, end));
                    finder.line(partial);
                    partial.clear();
                }
            }
            skipping = false;
            rest.remove_prefix(end + 1);
        }
    }
    if (!partial.empty() && !skipping)
        finder.line(partial);
    return finder.take();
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
