#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Makes the game's resource files, for the demo game, the tests and the benchmarks.

struct MadeResource {
    std::string name; // up to eight characters
    std::uint16_t type = 0;
    std::string bytes;
};

// A BIFF V1 file holding the resources in order: file index i for resources[i].
std::string makeBiff(std::span<const MadeResource> resources);
// The same BIFF compressed in blocks (BIFC V1.0), or as one stream (BIF V1.0, a .cbf).
std::string makeBifc(std::string_view biff, std::size_t blockSize = 8192);
std::string makeCbf(std::string_view biff, std::string_view fileName);

struct MadeKeyBif {
    std::string fileName; // as the KEY names it, such as "data\\Items.bif"
    std::uint32_t length = 0;
    std::vector<MadeResource> resources; // only names and types are used
};
// A KEY V1 listing the BIFFs and every resource of each (locator: BIFF, then file index).
std::string makeKey(std::span<const MadeKeyBif> bifs);

struct MadeItem {
    std::uint32_t unidentifiedName = 0xffffffffu;
    std::uint32_t identifiedName = 0xffffffffu;
    std::uint32_t unidentifiedDescription = 0xffffffffu;
    std::uint32_t identifiedDescription = 0xffffffffu;
    std::uint16_t itemType = 0;
    std::string icon;
};
// An ITM V1 file of 114 bytes: the header only.
std::string makeItem(const MadeItem& item);

struct MadeSpell {
    std::uint32_t name = 0xffffffffu;
    std::uint32_t description = 0xffffffffu;
    std::uint16_t spellType = 1;
    std::uint32_t level = 1;
    std::string icon;
};
// An SPL V1 file of 114 bytes: the header only.
std::string makeSpell(const MadeSpell& spell);

// A BAM V1 of one cycle and one frame: 256 colours 0xRRGGBBAA (the alpha byte as stored),
// the pixels as palette indices row by row, run-length encoded on `rleIndex` when
// `compressed`.
std::string makeBam(int width, int height, std::span<const std::uint32_t> palette,
                    std::span<const std::uint8_t> pixels, bool compressed,
                    std::uint8_t rleIndex = 0);
// The same compressed as a BAMC V1.
std::string makeBamc(std::string_view bam);

// A dialog.tlk (TLK V1) holding the texts, reference i for texts[i].
std::string makeTlk(std::span<const std::string> texts);

} // namespace tavrin
