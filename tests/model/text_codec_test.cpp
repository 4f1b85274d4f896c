/*
 * Pins down how texts turn into file bytes and back in Windows-1252 and UTF-8. Decoding and
 * encoding are checked first, including the replacement of what cannot be converted. The later
 * tests cover fixed-width fields, where a text is either cut to the width or refused with a
 * reason. The tests share no state; most feed a table of literal bytes and expected results to a
 * single function.
 */
#include "model/text_codec.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(TextCodec, EveryByteSurvivesARoundTrip) {
    std::string all;
    // The counter is an int because an 8-bit type would wrap before reaching 256 and the loop
    // would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = fromWindows1252(all);
    EXPECT_TRUE(fitsWindows1252(text));
    // Equality over all 256 values means no two bytes may decode to the same character, and the
    // undefined ones must come back too.
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(TextCodec, DecodesTheWindowsCharacters) {
    // The spaces also end the hex escapes, which would otherwise take in any hex digit that
    // follows.
    EXPECT_EQ(fromWindows1252("\x80 \x9f \xe9 \xff"), "\u20ac \u0178 \u00e9 \u00ff");
    // The five bytes Windows-1252 leaves undefined keep their control character.
    EXPECT_EQ(fromWindows1252("\x81\x8d\x8f\x90\x9d"), "\u0081\u008d\u008f\u0090\u009d");
}

TEST(TextCodec, CharactersWithoutAByteBecomeQuestionMarks) {
    // The dash has a byte of its own, 0x97. The Chinese character has none, and its three UTF-8
    // bytes become one question mark, not three.
    EXPECT_EQ(toWindows1252("Ca\u00efn \u2014 \u4e2d!"), "Ca\xefn \x97 ?!");
    EXPECT_FALSE(fitsWindows1252("\u4e2d"));
    // Malformed input counts by bytes instead: two bad bytes give two question marks.
    EXPECT_EQ(toWindows1252("\xff\xfe"), "??"); // malformed UTF-8
}

TEST(TextCodec, TheWindows1252ChoiceIsTheConversionAbove) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(decodeText(all, TextEncoding::Windows1252), fromWindows1252(all));
    // Mixes characters that have a byte, one that has none and a malformed byte, so both routes
    // must agree on replacements as well as on plain conversion.
    const std::string text = "Ca\u00efn \u2014 \u4e2d! \xff";
    EXPECT_EQ(encodeText(text, TextEncoding::Windows1252), toWindows1252(text));
    EXPECT_EQ(fitsEncoding(text, TextEncoding::Windows1252), fitsWindows1252(text));
}

TEST(TextCodec, Utf8TextsPassAsTheyAre) {
    // Covers sequences of two, three and four bytes beside plain ASCII.
    const std::string text = "Zo\u00eb \u20ac \u4e2d \U0001F600";
    EXPECT_EQ(decodeText(text, TextEncoding::Utf8), text);
    EXPECT_EQ(encodeText(text, TextEncoding::Utf8), text);
    EXPECT_TRUE(fitsEncoding(text, TextEncoding::Utf8));
}

TEST(TextCodec, MalformedUtf8IsReplacedByteByByte) {
    const struct {
        std::string bytes;
        std::string decoded;
    } cases[] = {
        {"a\xff"
         "b",
         "a\uFFFDb"},
        {"\xc3", "\uFFFD"},                               // cut at the end
        {"\xc3(", "\uFFFD("},                             // a lead without its continuation
        {"\x80\xbf", "\uFFFD\uFFFD"},                     // lone continuations
        {"\xc0\xaf", "\uFFFD\uFFFD"},                     // overlong "/"
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {std::string("\0x", 2), std::string("\0x", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeText(c.bytes, TextEncoding::Utf8), c.decoded);
        // A text fits UTF-8 exactly when decoding leaves it unchanged. The row with a zero byte is
        // such a text: zero is a valid character and does not end the string.
        EXPECT_EQ(fitsEncoding(c.bytes, TextEncoding::Utf8), c.bytes == c.decoded);
    }
    // Encoding puts a one-byte question mark where decoding puts U+FFFD, which takes three bytes
    // in UTF-8, so the result keeps the length of the input.
    EXPECT_EQ(encodeText("a\xff\xc3", TextEncoding::Utf8), "a??");
}

// The width counts bytes. Two euro signs take six, so a width of 5 leaves the second one
// incomplete and only the first three bytes are kept. An incomplete character at the end is
// dropped even when the text is no longer than the width, as with "ab\xc3" at 3.
TEST(TextCodec, ACutNeverEndsInsideAUtf8Character) {
    const struct {
        std::string bytes;
        std::size_t width;
        std::string kept;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a\u00e9", 3, "a\u00e9"},
        {"a\u00e9", 2, "a"},
        {"\u20ac\u20ac", 5, "\u20ac"},
        {"\u20ac\u20ac", 4, "\u20ac"},
        {"\u20ac\u20ac", 3, "\u20ac"},
        {"\U0001F600", 3, ""},
        {"ab\xc3", 3, "ab"},             // a character the file's field already cut
        {"ab\x80\x80", 4, "ab\x80\x80"}, // no character to keep whole: the bytes stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(cutToWidth(c.bytes, c.width, TextEncoding::Utf8), c.kept);
    }
    // In Windows-1252 each byte is a character, so 0xe9 stays, although in UTF-8 it would start a
    // three-byte sequence.
    EXPECT_EQ(cutToWidth("a\xe9\x80", 2, TextEncoding::Windows1252), "a\xe9");
}

TEST(TextCodec, ATextThatDoesNotFitItsFieldIsRefusedWithItsReason) {
    // 20 bytes: ten two-byte letters; one more letter of one byte does not fit.
    const std::string tenLetters = "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea";
    const struct {
        std::string text;
        TextEncoding encoding;
        std::optional<std::string> refusal;
    } cases[] = {
        {tenLetters, TextEncoding::Utf8, std::nullopt},
        {tenLetters + "a", TextEncoding::Utf8,
         "longer than the 20 bytes the field holds in UTF-8 (it takes 21)"},
        {"\u4e2d\u6587\u540d\u5b57\u4e2d\u6587", TextEncoding::Utf8, std::nullopt}, // 18 bytes
        {"\u4e2d\u6587\u540d\u5b57\u4e2d\u6587\u540d", TextEncoding::Utf8,
         "longer than the 20 bytes the field holds in UTF-8 (it takes 21)"},
        {"ab\xff", TextEncoding::Utf8, "not valid UTF-8"},
        {tenLetters + tenLetters, TextEncoding::Windows1252, std::nullopt},
        {tenLetters + tenLetters + "a", TextEncoding::Windows1252, "longer than 20 characters"},
        {"\u4e2d", TextEncoding::Windows1252, "a character that Windows-1252 cannot hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The limit of 20 is in bytes of the chosen encoding. Twenty accented letters therefore
        // fit in Windows-1252, while in UTF-8 ten of them already fill the field.
        EXPECT_EQ(textFieldRefusal(c.text, 20, c.encoding), c.refusal);
    }
    // With npos as the limit the length is not restricted: these 40 bytes pass.
    EXPECT_EQ(textFieldRefusal(tenLetters + tenLetters, std::string::npos, TextEncoding::Utf8),
              std::nullopt);
}

} // namespace
} // namespace tavrin
