/*
 * Converts little-endian bytes to and from integers one byte at a time, so the host's byte order
 * does not matter; the caller keeps at + width inside the buffer.
 */
#include "model/byte_access.h"

namespace tavrin {

std::int64_t readNumber(std::span<const char> bytes, std::size_t at, int width, bool isSigned) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    const auto bits = static_cast<unsigned>(8 * width);
    // Width 1, byte 0xF8: 248 has its top bit set, so 248 - 256 gives -8.
    if (isSigned && (value >> (bits - 1)) != 0)
        return static_cast<std::int64_t>(value) - (std::int64_t{1} << bits);
    return static_cast<std::int64_t>(value);
}

void writeNumber(std::span<char> bytes, std::size_t at, int width, std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < width; ++i, bits >>= 8)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(bits & 0xFF);
}

} // namespace tavrin
