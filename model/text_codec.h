#pragma once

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

} // namespace tavrin
