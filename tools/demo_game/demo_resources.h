#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tavrin::demo {

// An item or a spell of the demo game's own resources.
struct DemoResource {
    std::string_view code;
    std::string_view name;
    std::string_view description;
    int shape = 0;            // the picture of its icon
    std::uint32_t colour = 0; // 0xRRGGBB of the icon
};

// The items of the demo game's Items.bif, its spells (in the compressed Spells.bif), the item
// of its override folder that replaces one of the BIFF's, and a mod's item there that the
// shipped table does not know.
std::span<const DemoResource> demoGameItems();
std::span<const DemoResource> demoGameSpells();
const DemoResource& demoOverrideItem();
const DemoResource& demoModItem();

// Writes chitin.key, data/Items.bif, data/Spells.bif (BIFC) and the override items into the
// game folder, their names and descriptions appended to its dialog.tlk.
std::expected<void, std::string> writeDemoResources(const std::filesystem::path& game);

} // namespace tavrin::demo
