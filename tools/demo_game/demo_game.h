#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::demo {

// The game folder inside the demo prefix, as the game's installer records it.
inline constexpr std::string_view kDemoGameWindowsPath =
    "C:\\Program Files\\Black Isle\\BGII - SoA\\";

struct DemoItem {
    std::string_view code;  // a code of bg2items.tv
    std::int16_t count = 0; // stack or charges
    int slot = 0;           // slot word number, 0..37
};

// The party's reputation, as the game shows it: a good party's 12.
inline constexpr std::uint8_t kDemoReputation = 12;

struct DemoCharacter {
    std::string_view fileName; // in Characters
    bool isCharacterFile = false;
    std::string_view name;
    std::string_view portrait; // resource name without "S"/"L" and ".bmp"
    std::uint8_t classCode = 0;
    std::uint8_t race = 0;
    std::uint8_t gender = 1;
    std::uint8_t alignment = 0;
    std::uint8_t enemyAlly = 2;
    std::uint8_t racialEnemy = 0;
    std::int16_t specialty = 16384;
    std::uint32_t animation = 0;
    std::array<std::uint8_t, 6> abilities{}; // Str, Int, Wis, Dex, Con, Cha
    std::uint8_t strengthBonus = 0;
    std::uint8_t level = 1;
    std::int16_t hitPoints = 1;
    std::int32_t experience = 0;
    std::int32_t gold = 0;
    std::vector<DemoItem> items;
    std::uint32_t skinColour = 0; // 0xRRGGBB of the portrait
    std::uint32_t hairColour = 0;
    std::uint32_t clothColour = 0;
};

// The creatures and characters of the demo game.
std::span<const DemoCharacter> demoRoster();

// Writes a whole Wine prefix into `prefix`: system.reg with the game's App Paths key, the C:
// drive and its dosdevices link, and a game folder with Characters, dialog.tlk, Portraits and
// Override. Returns a description of the first failure.
std::expected<void, std::string> writeDemoPrefix(const std::filesystem::path& prefix);

} // namespace tavrin::demo
