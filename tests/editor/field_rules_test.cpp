/*
 * Checks the text rules of the editor as plain functions, without opening a window: reading
 * numbers, holding a typed value to the range of its box, cutting names to a byte limit, wording
 * messages and telling which controls a class position enables. Most groups walk a table of cases
 * with non-fatal checks that print the input, so a failing row is named and the rows after it
 * still run. The range cases take their limits from the table of fields through rangeOf, so a
 * range changed there fails here through its message. The tests share no state and need no order.
 */
#include "editor/field_rules.h"
#include "editor/number_text.h"
#include "tables/class_rules.h"
#include "tables/field_text.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// An empty value means the text must be refused, which is different from being read as 0.
struct NumberCase {
    const char* text;
    std::optional<double> value;
};

TEST(NumericValue, ReadsADecimalNumberAndNothingElse) {
    // The refused rows include forms that strtod would take, such as "inf", "nan" and "0x10", so
    // swapping in a plain library call breaks them. "1e999" has the right form but is too large
    // for a double.
    const NumberCase cases[] = {
        {"18", 18},
        {" 18 ", 18},
        {"-20", -20},
        {"+7", 7},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"18.0", 18},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"--1", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

// Rounding comes before the range check. So 255.4 becomes 255 and fits, 255.5 becomes 256 and is
// refused, and -0.4 becomes 0 and fits although it starts below the lowest value. A half goes to
// the even neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST(WholeNumberIn, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    const struct {
        const char* text;
        // Bounds are 64 bits wide so that one type holds both the signed and the unsigned 32-bit
        // ranges; 4294967295 does not fit a signed 32-bit number.
        std::int64_t lowest, highest;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"2.5", 0, 255, 2},
        {"3.5", 0, 255, 4},
        {"255", 0, 255, 255},
        {"255.4", 0, 255, 255},
        {"255.5", 0, 255, std::nullopt}, // rounds to 256
        {"-1", 0, 255, std::nullopt},
        {"-0.4", 0, 255, 0},
        {"300", 0, 255, std::nullopt},
        {"", 0, 255, std::nullopt},
        {"-8", -128, 127, -8},
        {"-129", -128, 127, std::nullopt},
        {"-32768", -32768, 32767, -32768},
        {"40000", -32768, 32767, std::nullopt},
        {"2147483648", -2147483648LL, 2147483647, std::nullopt},
        {"4294967295", 0, 4294967295LL, 4294967295LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumberIn(c.text, c.lowest, c.highest), c.value) << c.text;
}

TEST(AnimationText, IsUpperCaseHexadecimalOfTheWhole32BitValue) {
    EXPECT_EQ(animationText(24576), "6000");
    EXPECT_EQ(animationText(0xB000), "B000"); // not a negative 16-bit value
    EXPECT_EQ(animationText(0), "0");
    EXPECT_EQ(animationText(0xFFFFFFFF), "FFFFFFFF");
    EXPECT_EQ(animationFromText("6000"), 24576u);
    EXPECT_EQ(animationFromText("b000"), 0xB000u);
    EXPECT_EQ(animationFromText("ffff"), 0xFFFFu);
    EXPECT_EQ(animationFromText("00000B000"), 0xB000u); // a leading zero adds no bits
    // Nine digits like the row above, but the value is 2^32, one more than 32 bits hold. The limit
    // is on the value and not on the length.
    EXPECT_EQ(animationFromText("100000000"), std::nullopt);
    EXPECT_EQ(animationFromText(""), std::nullopt);
    EXPECT_EQ(animationFromText("0x10"), std::nullopt);
    EXPECT_EQ(animationFromText("G1"), std::nullopt);
}

// The range of a box of the table of fields, by its objectName.
const ValueRange& rangeOf(std::string_view control) {
    // The control must be in the table and its element must have a range, because neither is
    // tested before it is dereferenced.
    return *fieldOfControl(control)->element().range;
}

TEST(CheckTyped, KeepsANumberInTheRangeAndOtherwiseGoesBackWithTheMessage) {
    const struct {
        const char* control;
        const char* typed;
        // The text the box goes back to when the typed one is refused; it is also the value quoted
        // at the end of the message.
        const char* accepted;
        const char* kept;
        const char* message; // first line, or null for none
    } cases[] = {
        {"txtAttributes_2", "3", "14", "3", nullptr},
        {"txtAttributes_2", "25", "14", "25", nullptr},
        {"txtAttributes_2", "2", "14", "14", "Must be between 3 to 25!"},
        {"txtAttributes_2", "26", "14", "14", "Must be between 3 to 25!"},
        {"txtAttributes_6", "abc", "12", "12", "Must be between 3 to 25!"},
        {"txtAttributes_6", "", "12", "12", "Must be between 3 to 25!"},
        {"txtAttributes_9", "-21", "5", "5", "Must be between -20 to 10!"},
        {"txtAttributes_9", "-20", "5", "-20", nullptr},
        {"txtAttributes_10", "-8", "12", "-8", nullptr}, // THAC0 is signed
        {"txtAttributes_10", "21", "12", "12", "Must be between -20 to 20!"},
        {"txtAttributes_13", "5000001", "40", "40", "Must be between 0 to 5000000!"},
        {"txtAttributes_13", "12abc", "40", "40", "Must be between 0 to 5000000!"},
        {"txtAttributes_13", "5OOO", "40", "40", "Must be between 0 to 5000000!"},
        {"txtAttributes_14", "0", "7", "7", "Must be between 1 to 100!"},
        {"txtAttributes_15", "0", "7", "0", nullptr},
        {"txtAttributes_14", "2.5", "7", "2.5", nullptr}, // no whole number needed
        {"txtAttributes_17", "-50", "0", "-50", nullptr}, // a vulnerability
        {"txtAttributes_17", "150", "0", "0", "Must be between -100 to 100!"},
        {"txtSavThrows_0", "0", "9", "9", "Must be between 1 to 20!"},
        {"txtThief_0", "121", "30", "30", "Must be between 0 to 120!"},
        {"txtThief_6", "x", "30", "30", "Must be between 0 to 120!"}, // Set Traps
        // A value read from the file stays, whatever its range.
        {"txtThief_4", "140", "140", "140", nullptr},
        {"txtSavThrows_0", "0", "0", "0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " \"" + c.typed + '"');
        const CheckedText checked = checkTyped(rangeOf(c.control), c.typed, c.accepted);
        EXPECT_EQ(checked.text, c.kept);
        // A null message must leave the loop body here, since building a std::string from a null
        // pointer is undefined.
        if (c.message == nullptr) {
            EXPECT_EQ(checked.message, std::nullopt);
            continue;
        }
        // The range sentence is followed by a blank line and two more lines. Typing 26 over an
        // accepted 14 must end with "to a value of 14!".
        EXPECT_EQ(checked.message, std::string(c.message) +
                                       "\r\n\r\nThe value has been changed\r\nto a value of " +
                                       c.accepted + "!");
    }
}

TEST(CheckExceptionalStrength, MapsDoubleZeroAndChecksOnlyAtEighteen) {
    // Both "00" and "0" are zero as numbers, yet only the first becomes 100, so the rule has to
    // look at the text before it is read as a number.
    EXPECT_EQ(checkExceptionalStrength("00", "50", true).text, "100");
    EXPECT_EQ(checkExceptionalStrength("0", "50", true).text, "0");
    EXPECT_EQ(checkExceptionalStrength("100", "50", true).message, std::nullopt);
    for (const char* wrong : {"101", "-5", "abc"}) {
        const CheckedText checked = checkExceptionalStrength(wrong, "50", true);
        EXPECT_EQ(checked.text, "50") << wrong;
        EXPECT_EQ(checked.message,
                  "Must be between 0 to 100! (Both 00 and 100 will give you 18/00.)\r\n\r\n"
                  "The value has been changed\r\nto a value of 50!")
            << wrong;
    }
    // With the last argument false the same "101" that was refused above is kept, and no message
    // is given.
    EXPECT_EQ(checkExceptionalStrength("101", "0", false).text, "101");
    EXPECT_EQ(checkExceptionalStrength("101", "0", false).message, std::nullopt);
}

// The limit counts bytes as the game's encoding stores them, while the text passed in and out is
// UTF-8. In the last case one "a" and 16 two-byte letters make 33 bytes; stopping at 32 would
// split a letter, so 31 bytes stay: the "a" and 15 letters.
TEST(NameLimit, CutsCharacterNamesToTheir32ByteField) {
    const std::string letters32 = "Sir Reginald Fairweather of Bael";
    // The cases below rest on this exact length, so the test stops here if the sample name is ever
    // edited to another size.
    ASSERT_EQ(letters32.size(), 32u);
    EXPECT_EQ(nameCutToLimit(letters32 + "e", true, TextEncoding::Windows1252), letters32);
    // An empty result means there is nothing to cut, so a name of exactly 32 bytes gives no text
    // back.
    EXPECT_EQ(nameCutToLimit(letters32, true, TextEncoding::Windows1252), std::nullopt);
    EXPECT_EQ(nameCutToLimit(letters32 + "e", false, TextEncoding::Windows1252), std::nullopt);
    // One byte a letter in a classic game: 33 e-acute become 32.
    std::string accented;
    for (int i = 0; i < 33; ++i)
        accented += "\xC3\xA9";
    // The 32 letters kept take two bytes each in UTF-8, hence 64 bytes of the 66.
    EXPECT_EQ(nameCutToLimit(accented, true, TextEncoding::Windows1252), accented.substr(0, 64));
    // In UTF-8 the field holds 32 bytes, never cut inside a letter: 16 e-acute.
    EXPECT_EQ(nameCutToLimit(accented, true, TextEncoding::Utf8), accented.substr(0, 32));
    // Built by append: GCC 12 at -O3 warns (-Wrestrict) on "literal" + std::string&&.
    EXPECT_EQ(nameCutToLimit(std::string("a").append(accented, 0, 32), true, TextEncoding::Utf8),
              std::string("a").append(accented, 0, 30));
}

TEST(CharacterFilePath, IsTheChrEndingInAnyCase) {
    EXPECT_TRUE(isCharacterFilePath("/game/Characters/Hero.chr"));
    EXPECT_TRUE(isCharacterFilePath("/game/Characters/HERO.CHR"));
    EXPECT_FALSE(isCharacterFilePath("/game/Characters/hero.cre"));
    EXPECT_FALSE(isCharacterFilePath("chr"));
}

TEST(NotSavable, NamesTheBoxAndItsText) {
    // The filled members choose the wording: a letter in the third names that letter, a reason in
    // the fourth is quoted, and with neither the whole text is reported.
    EXPECT_EQ(notSavableText({withoutColon("Strength:"), "abc", ""}),
              "Strength holds \"abc\", which cannot be saved.");
    EXPECT_EQ(notSavableText({"Name", "Łukasz", "Ł"}),
              "Name holds the letter \"Ł\", which a BG2 file cannot hold.");
    EXPECT_EQ(notSavableText({"Name", "Ææ", "", "longer than 2 bytes"}),
              "Name holds \"Ææ\", which is longer than 2 bytes.");
    EXPECT_EQ(withoutColon("Charisma"), "Charisma");
}

TEST(ClassRules, ControlsFollowTheClassPosition) {
    // The -1 stands for no class chosen and is passed as an empty optional; each expected
    // expression is then false, so no control may be enabled.
    for (int position = -1; position < 133; ++position) {
        const std::optional<int> chosen =
            position < 0 ? std::nullopt : std::optional<int>(position);
        const bool ranger = position == 11 || position == 17;
        EXPECT_EQ(hasRacialEnemy(chosen), ranger) << position;
        EXPECT_EQ(canFall(chosen), ranger || position == 5) << position;
        EXPECT_EQ(hasThievingSkills(chosen), ranger || position == 3 || position == 8 ||
                                                 position == 9 || position == 12 || position == 14)
            << position;
        EXPECT_EQ(hasSpecialty(chosen), position == 0 || position == 6 || position == 9 ||
                                            position == 12 || position == 13 || position == 16)
            << position;
    }
    EXPECT_TRUE(fallenWhenClassChosen(120));
    EXPECT_FALSE(fallenWhenClassChosen(110));
    EXPECT_TRUE(fallenWhenShown(109));
    EXPECT_FALSE(fallenWhenShown(110));
}

} // namespace
} // namespace tavrin
