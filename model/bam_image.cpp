/*
 * Decodes one icon frame of a BAM file into RGBA pixels. decodeBamIcon reads the signature,
 * unpacks the compressed form if need be, and hands plain BAM V1 bytes to decodeBam. That goes
 * from the header through the cycle and lookup tables to a frame entry, then turns palette indexes
 * into colours. A damaged table is an error, while a short palette or short pixel data still gives
 * a picture.
 */
#include "model/bam_image.h"

#include "model/byte_access.h"
#include "model/zlib_data.h"

#include <array>
#include <string_view>

namespace tavrin {

namespace {

constexpr std::size_t kHeaderSize = 0x18;
constexpr std::size_t kFrameEntrySize = 12;
constexpr std::size_t kCycleEntrySize = 4;

std::uint16_t u16At(std::span<const char> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(readNumber(bytes, at, 2, false));
}

bool holds(std::span<const char> bytes, std::uint64_t at, std::uint64_t count) {
    // Subtracting from the size, instead of adding the two numbers, keeps huge values from
    // wrapping; the first test makes the subtraction valid. In 30 bytes, 4 bytes at 28 fail, since
    // only 2 are left.
    return at <= bytes.size() && count <= bytes.size() - at;
}

std::expected<RgbaImage, std::string> decodeBam(std::span<const char> bytes) {
    if (bytes.size() < kHeaderSize)
        return std::unexpected(std::string("is cut short in its header"));
    const std::uint16_t frameCount = u16At(bytes, 0x08);
    const std::uint8_t cycleCount = static_cast<std::uint8_t>(bytes[0x0a]);
    const auto rleIndex = static_cast<std::uint8_t>(bytes[0x0b]);
    const std::uint32_t framesAt = readU32(bytes, 0x0c);
    const std::uint32_t paletteAt = readU32(bytes, 0x10);
    const std::uint32_t lookupAt = readU32(bytes, 0x14);
    if (frameCount == 0 || cycleCount == 0)
        return std::unexpected(std::string("holds no frame"));

    // The cycle table follows the frame table directly: frames at 24 and two entries of 12 bytes
    // put it at 48. As it lies behind every frame entry, the bounds check on it also covers the
    // entry read further down.
    const std::uint64_t cycleAt = std::uint64_t{framesAt} + frameCount * kFrameEntrySize;
    if (!holds(bytes, cycleAt, kCycleEntrySize))
        return std::unexpected(std::string("is cut short in its frame table"));
    const std::uint16_t cycleFrames = u16At(bytes, cycleAt);
    const std::uint16_t firstLookup = u16At(bytes, cycleAt + 2);
    std::uint16_t frame = 0;
    // An empty cycle has no lookup entry to read, so frame 0 is taken.
    if (cycleFrames > 0) {
        const std::uint64_t lookup = std::uint64_t{lookupAt} + std::uint64_t{firstLookup} * 2;
        if (!holds(bytes, lookup, 2))
            return std::unexpected(std::string("is cut short in its frame lookup table"));
        frame = u16At(bytes, lookup);
    }
    if (frame >= frameCount)
        return std::unexpected(std::string("names a frame it does not hold"));

    const std::size_t entry = framesAt + std::size_t{frame} * kFrameEntrySize;
    const int width = u16At(bytes, entry);
    const int height = u16At(bytes, entry + 2);
    const std::uint32_t data = readU32(bytes, entry + 8);
    // The top bit, when set, marks raw pixels; the other 31 bits are the offset of the data.
    const bool compressed = (data & 0x80000000u) == 0;
    const std::uint32_t dataAt = data & 0x7fffffffu;
    if (width == 0 || height == 0)
        return std::unexpected(std::string("has an empty icon frame"));
    // Checked before the pixel buffer is allocated, which limits it to 1024 * 1024 * 4 bytes.
    if (width > kMostBamSide || height > kMostBamSide)
        return std::unexpected(std::string("has an icon frame larger than the game shows"));

    // The palette: colours the file does not hold stay black.
    std::array<std::uint32_t, 256> palette{};
    int transparent = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint64_t at = std::uint64_t{paletteAt} + i * 4;
        if (!holds(bytes, at, 4))
            break;
        const auto b = static_cast<std::uint8_t>(bytes[at]);
        const auto g = static_cast<std::uint8_t>(bytes[at + 1]);
        const auto r = static_cast<std::uint8_t>(bytes[at + 2]);
        const auto a = static_cast<std::uint8_t>(bytes[at + 3]);
        // Only the first pure green counts; later ones keep their colour.
        if (transparent < 0 && r == 0 && g == 255 && b == 0)
            transparent = static_cast<int>(i);
        // The file's bytes 10 20 30 00 (hexadecimal: blue, green, red, alpha) become 0x302010FF.
        palette[i] = (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) |
                     (a == 0 ? 255u : a);
    }
    if (transparent < 0)
        transparent = 0;
    palette[static_cast<std::size_t>(transparent)] = 0;

    RgbaImage image;
    image.width = width;
    image.height = height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image.rgba.assign(pixels * 4, 0);
    auto put = [&](std::size_t at, std::uint8_t index) {
        const std::uint32_t colour = palette[index];
        image.rgba[at * 4] = static_cast<std::uint8_t>(colour >> 24);
        image.rgba[at * 4 + 1] = static_cast<std::uint8_t>(colour >> 16);
        image.rgba[at * 4 + 2] = static_cast<std::uint8_t>(colour >> 8);
        image.rgba[at * 4 + 3] = static_cast<std::uint8_t>(colour);
    };
    // A frame whose data ends early keeps the rest of its pixels clear.
    std::size_t at = dataAt;
    std::size_t made = 0;
    while (made < pixels && at < bytes.size()) {
        const auto index = static_cast<std::uint8_t>(bytes[at++]);
        // The run marker is followed by a count of further pixels: with marker 5, the bytes 5 3
        // make four pixels of index 5. A marker that is the file's last byte makes one.
        if (compressed && index == rleIndex) {
            std::size_t run = 1;
            if (at < bytes.size())
                run += static_cast<std::uint8_t>(bytes[at++]);
            // A run that is longer than the picture is cut at the last pixel.
            for (; run > 0 && made < pixels; --run)
                put(made++, index);
        } else {
            put(made++, index);
        }
    }
    return image;
}

} // namespace

std::uint32_t RgbaImage::pixel(int x, int y) const {
    // x must be from 0 to width - 1 and y from 0 to height - 1. In a picture 10 wide, pixel (3, 2)
    // starts at byte (20 + 3) * 4 = 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return (std::uint32_t{rgba[at]} << 24) | (std::uint32_t{rgba[at + 1]} << 16) |
           (std::uint32_t{rgba[at + 2]} << 8) | rgba[at + 3];
}

std::expected<RgbaImage, std::string> decodeBamIcon(std::span<const char> bytes) {
    if (bytes.size() >= 12 &&
        std::string_view(bytes.data(), 8) == std::string_view("BAMCV1  ", 8)) {
        // The packed form has its signature in the first 8 bytes, the unpacked length at 8 and the
        // zlib data from 12.
        auto unpacked = inflateExactly(bytes.subspan(12), readU32(bytes, 8));
        if (!unpacked)
            return std::unexpected(unpacked.error());
        // Only plain BAM V1 is accepted inside, so a packed file within a packed one is refused.
        if (unpacked->size() < 8 || std::string_view(unpacked->data(), 8) != "BAM V1  ")
            return std::unexpected(std::string("does not unpack to a BAM V1 file"));
        return decodeBam(*unpacked);
    }
    if (bytes.size() < 8 || std::string_view(bytes.data(), 8) != std::string_view("BAM V1  ", 8))
        return std::unexpected(std::string("is not a BAM V1 or BAMC V1 file"));
    return decodeBam(bytes);
}

} // namespace tavrin
