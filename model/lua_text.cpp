/*
 * Finds string values in Lua source by matching patterns of tokens. Lexer turns the whole text
 * into a flat list of names, strings and one-character symbols, dropping blanks and comments, and
 * the two public functions then walk that list looking for a fixed sequence. Quoted or
 * commented-out code can't match, since it never becomes tokens of its own. Blocks are not
 * tracked, so an assignment inside a function counts like one at the top level.
 */
#include "model/lua_text.h"

#include "model/ascii_case.h"
#include "model/text_codec.h"

#include <cstddef>

namespace tavrin {
namespace {

// A String holds its decoded contents without the quotes. A Symbol holds one byte, so == arrives
// as two = tokens and a number's leading digits as one symbol each.
struct Token {
    enum class Kind { Name, String, Symbol };
    Kind kind;
    std::string text;
};

bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Good for one pass: tokens() leaves pos_ at the end, so a second call returns an empty list. The
// source is only viewed and must outlive the lexer, while the tokens own their text.
class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (isSpace(c)) {
                ++pos_;
            } else if (s_.substr(pos_, 2) == "--") {
                // The dashes go first because skipLongBracket looks at pos_. A long bracket right
                // behind them makes a block comment that may span lines; otherwise the comment
                // ends with the line.
                pos_ += 2;
                if (!skipLongBracket(nullptr))
                    skipLine();
            } else if (c == '[' && longBracketLevel()) {
                std::string text;
                // The condition above has already found the opening, so the result needs no check.
                // A [ that opens no long bracket falls through to the symbols.
                skipLongBracket(&text);
                out.push_back({Token::Kind::String, std::move(text)});
            } else if (c == '"' || c == '\'') {
                // A broken string leaves no token, and lexing goes on from where it broke off.
                if (auto text = shortString(c))
                    out.push_back({Token::Kind::String, std::move(*text)});
            } else if (isNameStart(c)) {
                const std::size_t start = pos_;
                while (pos_ < s_.size() && (isNameStart(s_[pos_]) || isDigit(s_[pos_])))
                    ++pos_;
                out.push_back({Token::Kind::Name, std::string(s_.substr(start, pos_ - start))});
            } else {
                out.push_back({Token::Kind::Symbol, std::string(1, c)});
                ++pos_;
            }
        }
        return out;
    }

private:
    void skipLine() {
        const auto end = s_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? s_.size() : end + 1;
    }

    // The level of a long bracket ("[[" 0, "[==[" 2) opening at pos_, or nullopt.
    std::optional<std::size_t> longBracketLevel() const {
        if (pos_ >= s_.size() || s_[pos_] != '[')
            return std::nullopt;
        std::size_t at = pos_ + 1;
        while (at < s_.size() && s_[at] == '=')
            ++at;
        if (at >= s_.size() || s_[at] != '[')
            return std::nullopt;
        // Here at stands on the second bracket: for [==[ at pos_ 0 it is 3, and 3 - 0 - 1 = 2.
        return at - pos_ - 1;
    }

    // Skips a long string or comment opening at pos_, keeping its text; false when none opens.
    bool skipLongBracket(std::string* text) {
        const auto level = longBracketLevel();
        if (!level)
            return false;
        // Two brackets and the equals signs between them. Lua drops a line break directly behind
        // the opening, so the checks below skip one, and no more than one.
        pos_ += *level + 2;
        if (s_.substr(pos_, 2) == "\r\n")
            pos_ += 2;
        else if (pos_ < s_.size() && s_[pos_] == '\n')
            ++pos_;
        // Filled in place: GCC 12 at -O3 takes "]" + std::string(...) for an overlapping copy.
        std::string close(*level + 2, '=');
        // The string starts as equals signs throughout and only its ends change: level 1 goes from
        // === to ]=], which a plain ]] inside the text can't close.
        close.front() = ']';
        close.back() = ']';
        const auto end = s_.find(close, pos_);
        // An unclosed bracket runs to the end of the source and still counts as opened, so the
        // caller gets the rest as its text.
        const std::size_t stop = end == std::string_view::npos ? s_.size() : end;
        if (text)
            *text = s_.substr(pos_, stop - pos_);
        pos_ = end == std::string_view::npos ? s_.size() : end + close.size();
        return true;
    }

    // A quoted string opening at pos_; nullopt for one that a line end or the file's end cuts.
    std::optional<std::string> shortString(char quote) {
        ++pos_;
        std::string text;
        while (pos_ < s_.size()) {
            // pos_ moves on before the character is judged, so each return below leaves it behind
            // the quote or line end, and the main loop always advances.
            const char c = s_[pos_++];
            if (c == quote)
                return text;
            if (c == '\n' || c == '\r')
                return std::nullopt;
            if (c != '\\') {
                text += c;
                continue;
            }
            // escape() reads its first character unchecked, so a backslash that ends the source
            // has to be caught here.
            if (pos_ >= s_.size())
                return std::nullopt;
            if (!escape(text))
                return std::nullopt;
        }
        return std::nullopt;
    }

    // One escape behind a backslash; false for a malformed one.
    bool escape(std::string& text) {
        const char c = s_[pos_++];
        switch (c) {
        case 'n':
            text += '\n';
            return true;
        case 't':
            text += '\t';
            return true;
        case 'r':
            text += '\r';
            return true;
        case 'a':
            text += '\a';
            return true;
        case 'b':
            text += '\b';
            return true;
        case 'f':
            text += '\f';
            return true;
        case 'v':
            text += '\v';
            return true;
        case '\n':
            text += '\n';
            return true;
        // Adds nothing itself and swallows the blanks that follow, line ends included, so a string
        // can continue on the next line.
        case 'z':
            while (pos_ < s_.size() && isSpace(s_[pos_]))
                ++pos_;
            return true;
        case 'x': {
            // pos_ is at most the size here, so the subtraction can't wrap.
            if (s_.size() - pos_ < 2)
                return false;
            const int high = hexDigitValue(s_[pos_]);
            const int low = hexDigitValue(s_[pos_ + 1]);
            if (high < 0 || low < 0)
                return false;
            // One raw byte, not a character: \x41 gives 4 * 16 + 1 = 65, and values above 127 go
            // in without being encoded as UTF-8.
            text += static_cast<char>(high * 16 + low);
            pos_ += 2;
            return true;
        }
        case 'u':
            return unicodeEscape(text);
        default:
            break;
        }
        if (!isDigit(c)) {
            text += c; // \\, \", \' and the like stand for the character itself
            return true;
        }
        // Decimal escapes take up to three digits, the first already in c. So \0651 is byte 65
        // followed by an ordinary 1, and \300 is refused below because it doesn't fit a byte.
        int value = c - '0';
        for (int i = 0; i < 2 && pos_ < s_.size() && isDigit(s_[pos_]); ++i)
            value = value * 10 + (s_[pos_++] - '0');
        if (value > 255)
            return false;
        text += static_cast<char>(value);
        return true;
    }

    // \u{XXX}: the character's UTF-8 bytes.
    bool unicodeEscape(std::string& text) {
        if (pos_ >= s_.size() || s_[pos_] != '{')
            return false;
        ++pos_;
        char32_t value = 0;
        std::size_t digits = 0;
        for (; pos_ < s_.size() && s_[pos_] != '}'; ++pos_, ++digits) {
            const int digit = hexDigitValue(s_[pos_]);
            if (digit < 0 || digits >= 6)
                return false;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        // Refuses a missing closing brace, empty braces and values beyond the last Unicode code
        // point.
        if (pos_ >= s_.size() || digits == 0 || value > 0x10FFFF)
            return false;
        ++pos_;
        appendUtf8(text, value);
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// The bounds check lives here so that callers can look several tokens ahead near the end of the
// list. An empty text sets no condition, which is how they ask for a string with any contents.
bool is(const std::vector<Token>& tokens, std::size_t at, Token::Kind kind,
        std::string_view text = {}) {
    return at < tokens.size() && tokens[at].kind == kind &&
           (text.empty() || tokens[at].text == text);
}

bool isSymbol(const std::vector<Token>& tokens, std::size_t at, std::string_view symbol) {
    return is(tokens, at, Token::Kind::Symbol, symbol);
}

} // namespace

std::optional<std::string> lastStringAssigned(std::string_view lua, std::string_view name) {
    const std::vector<Token> tokens = Lexer(lua).tokens();
    std::optional<std::string> found;
    // The loop runs to the end instead of stopping at the first match, so a later assignment
    // replaces an earlier one.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Not a field of a table (t.name = ...), not a comparison (name == ...).
        const bool field = i > 0 && (isSymbol(tokens, i - 1, ".") || isSymbol(tokens, i - 1, ":"));
        // A comparison fails at the third token: name == "x" is a name, two = symbols and then the
        // string, so i + 2 is not a String.
        if (!field && is(tokens, i, Token::Kind::Name, name) && isSymbol(tokens, i + 1, "=") &&
            is(tokens, i + 2, Token::Kind::String))
            found = tokens[i + 2].text;
    }
    return found;
}

std::vector<ProfileString> profileStrings(std::string_view lua) {
    const std::vector<Token> tokens = Lexer(lua).tokens();
    std::vector<ProfileString> found;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The call must be exactly these eight tokens. A number, a variable, a joined string or a
        // fourth argument breaks the sequence, and the search resumes at the next token.
        if (!is(tokens, i, Token::Kind::Name, "SetPrivateProfileString") ||
            !isSymbol(tokens, i + 1, "(") || !is(tokens, i + 2, Token::Kind::String) ||
            !isSymbol(tokens, i + 3, ",") || !is(tokens, i + 4, Token::Kind::String) ||
            !isSymbol(tokens, i + 5, ",") || !is(tokens, i + 6, Token::Kind::String) ||
            !isSymbol(tokens, i + 7, ")"))
            continue;
        found.push_back({tokens[i + 2].text, tokens[i + 4].text, tokens[i + 6].text});
    }
    return found;
}

} // namespace tavrin
