#include "model/text_codec.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(TextCodec, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = fromWindows1252(all);
    EXPECT_TRUE(fitsWindows1252(text));
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(TextCodec, DecodesTheWindowsCharacters) {
    EXPECT_EQ(fromWindows1252("\x80 \x9f \xe9 \xff"), "\u20ac \u0178 \u00e9 \u00ff");
    // The five bytes Windows-1252 leaves undefined keep their control character.
    EXPECT_EQ(fromWindows1252("\x81\x8d\x8f\x90\x9d"), "\u0081\u008d\u008f\u0090\u009d");
}

TEST(TextCodec, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(toWindows1252("Ca\u00efn \u2014 \u4e2d!"), "Ca\xefn \x97 ?!");
    EXPECT_FALSE(fitsWindows1252("\u4e2d"));
    EXPECT_EQ(toWindows1252("\xff\xfe"), "??"); // malformed UTF-8
}

} // namespace
} // namespace tavrin
