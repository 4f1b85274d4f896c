#pragma once

#include "model/field_map.h"
#include "model/text_codec.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The corrections a box of the editing panels gets when it loses the focus. Pure: they work on
// the box's text only; the window applies them.

struct MessageText {
    std::string_view text; // lines joined by CR LF
    std::string_view title;
};

inline constexpr MessageText kNameTooLongMessage{
    "Your name is too long!\r\n\r\nIt has been cut down\r\nto 32 characters!", "Name Too Long"};
inline constexpr MessageText kLevelsNote{
    "Note that you should usually edit your\r\ncharacter's experience rather than their\r\nLevel "
    "values, thus allowing the game to\r\nlevel up your characters to gain spells\r\nand other "
    "level up benefits.",
    "Editing Levels vs. Experience"};

// A box's text after its check, and the message that explains a refusal, titled
// kRangeMessageTitle; none when the text stays.
struct CheckedText {
    std::string text;
    std::optional<std::string> message{};
};

// The check a box of the table of fields gets when it loses the focus. The text stays when it
// is the one last accepted (a value read from the file is never refused) or a number inside the
// element's range; otherwise the box goes back to `accepted` with the range's message.
CheckedText checkTyped(const ValueRange& range, std::string_view text, std::string_view accepted);

// txtAttributes(1), the exceptional strength: "00" means 100, and the range applies only while
// strength is 18.
CheckedText checkExceptionalStrength(std::string_view text, std::string_view accepted,
                                     bool strengthIs18);

// Whether the box's numeric value is exactly 18.
bool holds18(std::string_view text);

// A box or editable list whose text cannot be taken into the record refuses the save.
struct CaptureFailure {
    std::string label; // the caption that names the box, without its colon
    std::string text;
    std::string letter;   // a letter of the text that Windows-1252 cannot hold, if that is why
    std::string reason{}; // else why the field cannot hold the text ("longer than ..."), if known
};
inline constexpr std::string_view kValueNotValidTitle = "Value Not Valid";
// `Strength holds "abc", which cannot be saved.`, or for a letter
// `Name holds the letter "Ł", which a BG2 file cannot hold.`, or for a reason
// `Name holds "Ääää", which is longer than ... .`
std::string notSavableText(const CaptureFailure& failure);
// A caption without the colon it ends in.
std::string withoutColon(std::string_view caption);

// A character file keeps its name in kCharacterNameWidth bytes: as many letters in a classic
// game, whole UTF-8 letters in an Enhanced Edition one. The cut name when it was longer.
std::optional<std::string> nameCutToLimit(std::string_view utf8Name, bool characterFile,
                                          TextEncoding encoding);

// The open file counts as a character file when its name ends in ".chr", in any case.
bool isCharacterFilePath(const std::filesystem::path& file);

// Clicking into one of the three level boxes shows kLevelsNote.
constexpr bool isLevelBox(int attributeIndex) {
    return attributeIndex >= 14 && attributeIndex <= 16;
}

} // namespace tavrin
