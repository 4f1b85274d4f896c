/*
 * Decides which text a box keeps after an edit and words the messages for text that is refused.
 * The checks take the typed text together with the last accepted one and return the text to show,
 * with a message only on refusal. The exceptional strength check rewrites its text first and then
 * relies on the general range check. No state is kept between calls, so the caller has to remember
 * the accepted text.
 */
#include "editor/field_rules.h"

#include "editor/number_text.h"
#include "model/ascii_case.h"

#include <string>

namespace tavrin {

CheckedText checkTyped(const ValueRange& range, std::string_view text, std::string_view accepted) {
    if (text == accepted)
        return {std::string(text)};
    // Both ends of the range are allowed. The text is returned as typed, not rewritten from its
    // number.
    if (const std::optional<double> value = numericValue(text);
        value && *value >= static_cast<double>(range.lowest) &&
        *value <= static_cast<double>(range.highest))
        return {std::string(text)};
    return {std::string(accepted), rangeMessage(range, accepted)};
}

CheckedText checkExceptionalStrength(std::string_view text, std::string_view accepted,
                                     bool strengthIs18) {
    // Done before any comparison, so "00" matches an accepted text of "100", and it becomes "100"
    // even when strength is not 18.
    const std::string kept = text == "00" ? std::string("100") : std::string(text); // 18/00
    if (!strengthIs18)
        return {kept};
    const ValueRange& range = *fieldOfControl("txtAttributes_1")->element().range;
    return checkTyped(range, kept, accepted);
}

std::string notSavableText(const CaptureFailure& failure) {
    if (!failure.letter.empty())
        return failure.label + " holds the letter \"" + failure.letter +
               "\", which a BG2 file cannot hold.";
    if (!failure.reason.empty())
        return failure.label + " holds \"" + failure.text + "\", which is " + failure.reason + ".";
    return failure.label + " holds \"" + failure.text + "\", which cannot be saved.";
}

std::string withoutColon(std::string_view caption) {
    if (!caption.empty() && caption.back() == ':')
        caption.remove_suffix(1);
    return std::string(caption);
}

bool holds18(std::string_view text) {
    const std::optional<double> value = numericValue(text);
    return value && *value == 18;
}

std::optional<std::string> nameCutToLimit(std::string_view utf8Name, bool characterFile,
                                          TextEncoding encoding) {
    if (!characterFile)
        return std::nullopt;
    constexpr auto width = static_cast<std::size_t>(kCharacterNameWidth);
    if (encoding == TextEncoding::Utf8) {
        if (utf8Name.size() <= width)
            return std::nullopt;
        return std::string(cutToWidth(utf8Name, width, encoding));
    }
    // One byte a letter in the file: count the letters.
    std::size_t letters = 0;
    // Example: "Ł" is the bytes C5 81. C5 counts as a letter; 81 & C0 is 80, so it is skipped. The
    // cut falls on the first byte of the letter after the last one that fits, so no letter is
    // split, and a name of exactly the full width is left alone.
    for (std::size_t at = 0; at < utf8Name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8Name[at]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte of the letter before
        if (letters == width)
            return std::string(utf8Name.substr(0, at));
        ++letters;
    }
    return std::nullopt;
}

bool isCharacterFilePath(const std::filesystem::path& file) {
    return endsWithIgnoringAsciiCase(file.filename().string(), ".chr");
}

} // namespace tavrin
