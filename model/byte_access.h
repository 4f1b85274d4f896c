#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavrin {

// Little-endian numbers of `width` bytes (1 to 4) inside a byte buffer.
std::int64_t readNumber(std::span<const char> bytes, std::size_t at, int width, bool isSigned);
void writeNumber(std::span<char> bytes, std::size_t at, int width, std::int64_t value);

inline std::uint32_t readU32(std::span<const char> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(readNumber(bytes, at, 4, false));
}

} // namespace tavrin
