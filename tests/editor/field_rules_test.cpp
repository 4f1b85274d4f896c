#include "editor/field_rules.h"
#include "editor/number_text.h"
#include "tables/class_rules.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

struct NumberCase {
    const char* text;
    std::optional<double> value;
};

TEST(NumericValue, ReadsADecimalNumberAndNothingElse) {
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

TEST(TextAsNumber, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(textAsByte("2.5"), 2);
    EXPECT_EQ(textAsByte("3.5"), 4);
    EXPECT_EQ(textAsByte("255"), 255);
    EXPECT_EQ(textAsByte("255.4"), 255);
    EXPECT_EQ(textAsByte("255.5"), std::nullopt); // rounds to 256
    EXPECT_EQ(textAsByte("-1"), std::nullopt);
    EXPECT_EQ(textAsByte("-0.4"), 0);
    EXPECT_EQ(textAsByte("300"), std::nullopt);
    EXPECT_EQ(textAsByte(""), std::nullopt);
    EXPECT_EQ(textAsInt16("-32768"), -32768);
    EXPECT_EQ(textAsInt16("40000"), std::nullopt);
    EXPECT_EQ(textAsInt32("2147483647"), 2147483647);
    EXPECT_EQ(textAsInt32("2147483648"), std::nullopt);
    EXPECT_EQ(textAsInt32("-2147483648"), -2147483647 - 1);
}

TEST(AnimationText, IsUpperCaseHexadecimalWithFourDigitTwosComplement) {
    EXPECT_EQ(animationText(24576), "6000");
    EXPECT_EQ(animationText(-1), "FFFF");
    EXPECT_EQ(animationText(0), "0");
    EXPECT_EQ(animationText(0x7F0C), "7F0C");
    EXPECT_EQ(animationText(-32768), "8000");
    EXPECT_EQ(animationFromText("6000"), 24576);
    EXPECT_EQ(animationFromText("ffff"), -1);
    EXPECT_EQ(animationFromText("7f0c"), 0x7F0C);
    EXPECT_EQ(animationFromText("0FFFF"), -1); // a leading zero adds no bits
    EXPECT_EQ(animationFromText("10000"), std::nullopt);
    EXPECT_EQ(animationFromText(""), std::nullopt);
    EXPECT_EQ(animationFromText("0x10"), std::nullopt);
    EXPECT_EQ(animationFromText("G1"), std::nullopt);
}

struct AttributeCase {
    int index;
    const char* typed;
    const char* kept;
    const MessageText* message;
};

TEST(CheckAttribute, KeepsEachBoxInItsRange) {
    const AttributeCase cases[] = {
        {2, "3", "3", nullptr},
        {2, "25", "25", nullptr},
        {2, "2", "3", &kAbilityMessage},
        {2, "26", "3", &kAbilityMessage}, // too high is "3"
        {6, "abc", "3", nullptr},
        {9, "-21", "-20", nullptr},
        {9, "11", "10", nullptr},
        {9, "-20", "-20", nullptr},
        {9, "10", "10", nullptr},
        {9, "x", "3", nullptr}, // letters become "3", kept
        {7, "25001", "25000", nullptr},
        {8, "-1", "0", nullptr},
        {10, "21", "20", nullptr},
        {11, "101", "100", nullptr},
        {12, "100000001", "100000000", nullptr},
        {13, "5000001", "5000000", nullptr},
        {14, "0", "1", nullptr},
        {15, "0", "0", nullptr},
        {14, "101", "100", nullptr},
        {15, "101", "100", nullptr},
        {16, "101", "100", nullptr},
        {17, "150", "100", nullptr},
        {27, "-1", "0", nullptr},
        {14, "2.5", "2.5", nullptr}, // no whole number needed
        {12, "", "3", nullptr},
    };
    for (const AttributeCase& c : cases) {
        const CheckedText checked = checkAttribute(c.index, c.typed);
        EXPECT_EQ(checked.text, c.kept) << c.index << " \"" << c.typed << '"';
        EXPECT_EQ(checked.message, c.message) << c.index << " \"" << c.typed << '"';
    }
}

TEST(CheckStrength, TellsWhetherTheExceptionalStrengthShows) {
    const StrengthCheck tooStrong = checkStrength("30");
    EXPECT_EQ(tooStrong.strength.text, "3");
    EXPECT_EQ(tooStrong.strength.message, &kAbilityMessage);
    EXPECT_FALSE(tooStrong.holds18);

    const StrengthCheck eighteen = checkStrength("18");
    EXPECT_EQ(eighteen.strength.text, "18");
    EXPECT_EQ(eighteen.strength.message, nullptr);
    EXPECT_TRUE(eighteen.holds18);

    EXPECT_TRUE(checkStrength("18.0").holds18);
    EXPECT_FALSE(checkStrength("17").holds18);
    EXPECT_EQ(checkStrength("abc").strength.text, "3");
}

TEST(CheckExceptionalStrength, MapsDoubleZeroAndChecksOnlyAtEighteen) {
    EXPECT_EQ(checkExceptionalStrength("00", true).text, "100");
    EXPECT_EQ(checkExceptionalStrength("0", true).text, "0");
    EXPECT_EQ(checkExceptionalStrength("100", true).message, nullptr);
    for (const char* wrong : {"101", "-5"}) {
        const CheckedText checked = checkExceptionalStrength(wrong, true);
        EXPECT_EQ(checked.text, "01") << wrong;
        EXPECT_EQ(checked.message, &kExceptionalStrengthMessage) << wrong;
    }
    EXPECT_EQ(checkExceptionalStrength("abc", true).text, "0");
    EXPECT_EQ(checkExceptionalStrength("101", false).text, "101");
    EXPECT_EQ(checkExceptionalStrength("101", false).message, nullptr);
}

TEST(CheckSavingThrowAndThief, UseTheirRangesAndTheLowestValueForText) {
    EXPECT_EQ(checkSavingThrow("0"), "1");
    EXPECT_EQ(checkSavingThrow("21"), "20");
    EXPECT_EQ(checkSavingThrow("12"), "12");
    EXPECT_EQ(checkSavingThrow("abc"), "1");
    EXPECT_EQ(checkSavingThrow(""), "1");
    EXPECT_EQ(checkThiefSkill("121"), "120");
    EXPECT_EQ(checkThiefSkill("-1"), "0");
    EXPECT_EQ(checkThiefSkill("x"), "0");
}

TEST(NameLimit, CutsCharacterNamesToTwentyCharacters) {
    EXPECT_EQ(nameCutToLimit("ABCDEFGHIJKLMNOPQRSTU", true), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(nameCutToLimit("ABCDEFGHIJKLMNOPQRST", true), std::nullopt);
    EXPECT_EQ(nameCutToLimit("ABCDEFGHIJKLMNOPQRSTU", false), std::nullopt);
    // Characters, not bytes: twenty-one e-acute become twenty.
    std::string accented;
    for (int i = 0; i < 21; ++i)
        accented += "\xC3\xA9";
    EXPECT_EQ(nameCutToLimit(accented, true), accented.substr(0, 40));
}

TEST(CharacterFilePath, IsTheChrEndingInAnyCase) {
    EXPECT_TRUE(isCharacterFilePath("/game/Characters/Hero.chr"));
    EXPECT_TRUE(isCharacterFilePath("/game/Characters/HERO.CHR"));
    EXPECT_FALSE(isCharacterFilePath("/game/Characters/hero.cre"));
    EXPECT_FALSE(isCharacterFilePath("chr"));
}

TEST(NotSavable, NamesTheBoxAndItsText) {
    EXPECT_EQ(notSavableText({withoutColon("Strength:"), "abc", ""}),
              "Strength holds \"abc\", which cannot be saved.");
    EXPECT_EQ(notSavableText({"Name", "Łukasz", "Ł"}),
              "Name holds the letter \"Ł\", which a BG2 file cannot hold.");
    EXPECT_EQ(notSavableText({"Name", "Ææ", "", "longer than 2 bytes"}),
              "Name holds \"Ææ\", which is longer than 2 bytes.");
    EXPECT_EQ(withoutColon("Charisma"), "Charisma");
}

TEST(ClassRules, ControlsFollowTheClassPosition) {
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
