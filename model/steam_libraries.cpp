/*
 * Reads the library folders out of a Steam KeyValues text. Tokens splits the text on demand, and
 * steamLibraryFolders pairs each key with the value or block after it while counting the open
 * braces. Malformed input is no error: reading stops there, and the folders found before it are
 * returned.
 */
#include "model/steam_libraries.h"

#include "model/ascii_case.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tavrin {
namespace {

// Deeper nesting than any Steam file has ends the reading.
constexpr int kMaxDepth = 16;

struct Token {
    enum class Kind { Open, Close, Text, Condition };
    Kind kind;
    std::string text;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The file's KeyValues tokens: quoted or bare texts, braces, conditions such as [$WIN32].
class Tokens {
public:
    // Only a view is held, so the text must outlive this object.
    explicit Tokens(std::string_view text) : s_(text) {}

    std::optional<Token> next() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (isSpace(c)) {
                ++pos_;
            } else if (s_.substr(pos_, 2) == "//") {
                const auto end = s_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? s_.size() : end + 1;
            } else if (c == '{' || c == '}') {
                ++pos_;
                return Token{c == '{' ? Token::Kind::Open : Token::Kind::Close, {}};
            } else if (c == '"') {
                return quoted();
            } else {
                const std::size_t start = pos_;
                // At least one character is taken, as the branches above handled spaces, braces
                // and quotes, so next() always advances. A "//" inside a bare text does not start
                // a comment.
                while (pos_ < s_.size() && !isSpace(s_[pos_]) && s_[pos_] != '{' &&
                       s_[pos_] != '}' && s_[pos_] != '"')
                    ++pos_;
                std::string text(s_.substr(start, pos_ - start));
                return Token{text.starts_with('[') ? Token::Kind::Condition : Token::Kind::Text,
                             std::move(text)};
            }
        }
        return std::nullopt;
    }

private:
    // A quoted text; nullopt (the end) for one the file's end cuts.
    std::optional<Token> quoted() {
        ++pos_;
        std::string text;
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"')
                return Token{Token::Kind::Text, std::move(text)};
            if (c == '\\' && pos_ < s_.size()) {
                const char escaped = s_[pos_++];
                // An escaped quote or backslash stands for itself, so \" does not end the text.
                text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                continue;
            }
            text += c;
        }
        pos_ = s_.size();
        return std::nullopt;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

bool isNumber(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::filesystem::path> steamLibraryFolders(std::string_view vdf) {
    std::vector<std::filesystem::path> folders;
    Tokens tokens(vdf);
    std::optional<std::string> key;
    int depth = 0;
    while (folders.size() < kMaxSteamLibraries) {
        auto token = tokens.next();
        if (!token)
            break;
        if (token->kind == Token::Kind::Condition)
            continue;
        if (token->kind == Token::Kind::Open) {
            // A block needs a key before it; one without a key, or nested too deep, ends the
            // reading.
            if (!key || ++depth > kMaxDepth)
                break;
            key.reset();
            continue;
        }
        if (token->kind == Token::Kind::Close) {
            // A key still waiting for its value, or a brace that closes nothing, ends the reading.
            if (key || depth-- == 0)
                break;
            continue;
        }
        if (!key) {
            key = std::move(token->text);
            continue;
        }
        // Two layouts are accepted: "path" "/games" inside a library's block at depth 2, and "1"
        // "/games" directly at depth 1.
        const bool listed = (depth == 2 && equalIgnoringAsciiCase<char>(*key, "path")) ||
                            (depth == 1 && isNumber(*key));
        key.reset();
        if (listed && token->text.starts_with('/'))
            folders.emplace_back(token->text);
    }
    return folders;
}

} // namespace tavrin
