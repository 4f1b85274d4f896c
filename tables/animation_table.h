#pragma once

#include <span>
#include <string_view>

namespace tavrin {

struct Animation {
    std::string_view code; // four upper-case hexadecimal digits
    std::string_view name;
};

// The 308 animations the picker offers, in its order.
std::span<const Animation> AnimationTable();

} // namespace tavrin
