#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// Every text the game's files hold is one byte per character in Windows-1252. Inside the
// program texts are UTF-8. The five bytes that Windows-1252 leaves undefined stand for the
// control characters of the same number, so every byte survives a round trip.
std::string fromWindows1252(std::string_view bytes);

// Characters that Windows-1252 cannot hold (and malformed UTF-8) become "?".
std::string toWindows1252(std::string_view utf8);

// Appends the UTF-8 bytes of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// True when every character of the text has a Windows-1252 byte.
bool fitsWindows1252(std::string_view utf8);

// How a game's files hold their names: the classic game one byte per character in
// Windows-1252, an Enhanced Edition game in UTF-8.
enum class TextEncoding { Windows1252, Utf8 };

// A file's bytes as UTF-8. In UTF-8 each byte that begins no well-formed character becomes
// U+FFFD, so a damaged file still gives a text.
std::string decodeText(std::string_view bytes, TextEncoding encoding);

// A text's bytes in the encoding; what the encoding cannot hold (and malformed UTF-8) becomes
// "?".
std::string encodeText(std::string_view utf8, TextEncoding encoding);

// True when encodeText keeps every character: in UTF-8, when the text is well formed.
bool fitsEncoding(std::string_view utf8, TextEncoding encoding);

// The longest start of encoded bytes that holds at most `width` bytes and ends on a character
// boundary: a UTF-8 character is never cut in the middle.
std::string_view cutToWidth(std::string_view bytes, std::size_t width, TextEncoding encoding);

// Why the text cannot be stored in a field of `width` bytes, as the end of a sentence
// ("longer than the 20 bytes the field holds in UTF-8 (it takes 23)"), or nullopt when it can.
std::optional<std::string> textFieldRefusal(std::string_view utf8, std::size_t width,
                                            TextEncoding encoding);

} // namespace tavrin
