#pragma once

#include <QImage>

#include <cstdint>

namespace tavrin::demo {

struct PortraitLook {
    std::uint32_t skin = 0; // 0xRRGGBB
    std::uint32_t hair = 0;
    std::uint32_t cloth = 0;
    bool female = false;
    bool beard = false;
    int seed = 0; // varies the background
};

// The game's portrait sizes: 38 x 60 small, 110 x 170 large.
inline constexpr QSize kSmallPortrait(38, 60);
inline constexpr QSize kLargePortrait(110, 170);

// A painted head-and-shoulders picture at the given size.
QImage drawPortrait(const PortraitLook& look, QSize size);

} // namespace tavrin::demo
