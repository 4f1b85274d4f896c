/*
 * Builds a quoted JSON string in one pass over the bytes: the quote, the backslash and the control
 * characters are escaped, and every other byte is copied as it is, so UTF-8 sequences stay whole.
 */
#include "json.h"

#include <cstdio>

namespace tavrin::cli {

std::string jsonString(std::string_view utf8) {
    std::string json = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            // The cast matters: where char is signed, a UTF-8 byte such as 0xC3 is negative and
            // would pass for a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
                json += escape;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

} // namespace tavrin::cli
