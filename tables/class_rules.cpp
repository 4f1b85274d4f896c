/*
 * Answers which controls a class has by looking its position up in short fixed lists of positions.
 */
#include "tables/class_rules.h"

#include <algorithm>
#include <array>

namespace tavrin {
namespace {

template <std::size_t N>
bool isOneOf(std::optional<int> position, const std::array<int, N>& positions) {
    // The optional is tested before it is read, so no class chosen answers false. Position 11
    // stands in the ranger, thief and fallible lists, so it gets three of the four answers true.
    return position && std::ranges::find(positions, *position) != positions.end();
}

constexpr std::array kRangers{11, 17};
constexpr std::array kThieves{3, 8, 9, 11, 12, 14, 17};
constexpr std::array kFallible{5, 11, 17};
constexpr std::array kMages{0, 6, 9, 12, 13, 16};

} // namespace

bool hasRacialEnemy(std::optional<int> classPosition) {
    return isOneOf(classPosition, kRangers);
}

bool hasThievingSkills(std::optional<int> classPosition) {
    return isOneOf(classPosition, kThieves);
}

bool canFall(std::optional<int> classPosition) {
    return isOneOf(classPosition, kFallible);
}

bool hasSpecialty(std::optional<int> classPosition) {
    return isOneOf(classPosition, kMages);
}

} // namespace tavrin
