#pragma once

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

inline constexpr MessageText kAbilityMessage{
    "Must be between 3 to 25!\r\n\r\nThe value has been changed\r\nto a value of 3!",
    "Value Not Valid"};
inline constexpr MessageText kExceptionalStrengthMessage{
    "Must be between 0 to 100! (Both 00 and 100 will give you 18/00.)\r\n\r\nThe value has been "
    "changed\r\nto a value of 1!",
    "Value Not Valid"};
inline constexpr MessageText kNameTooLongMessage{
    "Your name is too long!\r\n\r\nIt has been cut down\r\nto 20 characters!", "Name Too Long"};
inline constexpr MessageText kLevelsNote{
    "Note that you should usually edit your\r\ncharacter's experience rather than their\r\nLevel "
    "values, thus allowing the game to\r\nlevel up your characters to gain spells\r\nand other "
    "level up benefits.",
    "Editing Levels vs. Experience"};

// Inclusive bounds and the texts a value outside them is replaced by.
struct FieldRange {
    double lowest;
    std::string_view textBelow;
    double highest;
    std::string_view textAbove;
};

inline constexpr FieldRange kSavingThrowRange{1, "1", 20, "20"};
inline constexpr FieldRange kThiefRange{0, "0", 120, "120"};

// A box's text after a check, and whether the check explains itself in a message box.
struct CheckedText {
    std::string text;
    const MessageText* message = nullptr;
};

// txtAttributes(i) for i from 2 to 27: the abilities (2 to 6) and every other range.
CheckedText checkAttribute(int index, std::string_view text);

// txtAttributes(0). The exceptional-strength box follows: shown and focused when the strength
// holds 18 afterwards, otherwise set to "0" and hidden.
struct StrengthCheck {
    CheckedText strength;
    bool holds18 = false;
};
StrengthCheck checkStrength(std::string_view text);

// txtAttributes(1), the exceptional strength; its range applies only while strength is 18.
CheckedText checkExceptionalStrength(std::string_view text, bool strengthIs18);

// txtSavThrows and txtThief: text that is not a number becomes the lowest value.
std::string checkSavingThrow(std::string_view text);
std::string checkThiefSkill(std::string_view text);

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

// A character file keeps at most 20 characters of its name; the cut name when it was longer.
inline constexpr std::size_t kCharacterNameLimit = 20;
std::optional<std::string> nameCutToLimit(std::string_view utf8Name, bool characterFile);

// The open file counts as a character file when its name ends in ".chr", in any case.
bool isCharacterFilePath(const std::filesystem::path& file);

// Clicking into one of the three level boxes shows kLevelsNote.
constexpr bool isLevelBox(int attributeIndex) {
    return attributeIndex >= 14 && attributeIndex <= 16;
}

} // namespace tavrin
