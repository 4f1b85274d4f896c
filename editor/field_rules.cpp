#include "editor/field_rules.h"

#include "editor/number_text.h"

#include <cctype>
#include <utility>

namespace tavrin {
namespace {

constexpr FieldRange kAbilityRange{3, "3", 25, "3"};
constexpr FieldRange kExceptionalStrengthRange{0, "01", 100, "01"};

FieldRange attributeRange(int index) {
    if (index >= 2 && index <= 6)
        return kAbilityRange;
    switch (index) {
    case 7:
    case 8:
        return {0, "0", 25000, "25000"};
    case 9:
        return {-20, "-20", 10, "10"};
    case 10:
        return {0, "0", 20, "20"};
    case 11:
        return {0, "0", 100, "100"};
    case 12:
        return {0, "0", 100000000, "100000000"};
    case 13:
        return {0, "0", 5000000, "5000000"};
    case 14:
        return {1, "1", 100, "100"};
    default: // 15 and 16, the second and third level, and the eleven resistances
        return {0, "0", 100, "100"};
    }
}

// Text that is not a number is replaced first; then a value above the range, and otherwise one
// below it, is replaced; a number inside stays as typed.
CheckedText checked(const FieldRange& range, std::string_view text, std::string_view notNumber,
                    const MessageText* message) {
    const std::string_view number = numericValue(text) ? text : notNumber;
    const double value = numericValue(number).value_or(0);
    if (value > range.highest)
        return {std::string(range.textAbove), message};
    if (value < range.lowest)
        return {std::string(range.textBelow), message};
    return {std::string(number), nullptr};
}

} // namespace

CheckedText checkAttribute(int index, std::string_view text) {
    const bool ability = index >= 2 && index <= 6;
    return checked(attributeRange(index), text, "3", ability ? &kAbilityMessage : nullptr);
}

StrengthCheck checkStrength(std::string_view text) {
    CheckedText strength = checked(kAbilityRange, text, "3", &kAbilityMessage);
    const bool is18 = holds18(strength.text);
    return {std::move(strength), is18};
}

CheckedText checkExceptionalStrength(std::string_view text, bool strengthIs18) {
    std::string kept = numericValue(text) ? std::string(text) : std::string("0");
    if (kept == "00")
        kept = "100"; // both mean 18/00
    if (!strengthIs18)
        return {kept, nullptr};
    return checked(kExceptionalStrengthRange, kept, "0", &kExceptionalStrengthMessage);
}

std::string checkSavingThrow(std::string_view text) {
    return checked(kSavingThrowRange, text, kSavingThrowRange.textBelow, nullptr).text;
}

std::string checkThiefSkill(std::string_view text) {
    return checked(kThiefRange, text, kThiefRange.textBelow, nullptr).text;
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

std::optional<std::string> nameCutToLimit(std::string_view utf8Name, bool characterFile) {
    if (!characterFile)
        return std::nullopt;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8Name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8Name[at]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte of the character before
        if (characters == kCharacterNameLimit)
            return std::string(utf8Name.substr(0, at));
        ++characters;
    }
    return std::nullopt;
}

bool isCharacterFilePath(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (name.size() < 4)
        return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".chr";
}

} // namespace tavrin
