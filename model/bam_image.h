#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace tavrin {

// A picture as rows of red, green, blue and alpha bytes, top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4

    // The four bytes of a pixel, for tests and callers that look at one.
    std::uint32_t pixel(int x, int y) const; // 0xRRGGBBAA
};

// The largest frame side read; the game shows none larger.
inline constexpr int kMostBamSide = 1024;

// The first frame of the first cycle of a BAM V1 or BAMC V1 file (what the inventory and the
// spell book show), through the file's palette: the transparent index (the first RGB(0,255,0),
// else 0) clear, an alpha of 0 opaque as in the classic games, any other alpha the Enhanced
// Editions' own. The error says what is wrong with the file.
std::expected<RgbaImage, std::string> decodeBamIcon(std::span<const char> bytes);

} // namespace tavrin
