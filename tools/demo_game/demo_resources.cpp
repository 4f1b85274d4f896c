/*
 * Makes a small set of items and spells from the tables below and writes them into a game folder.
 * writeDemoResources appends the names and descriptions to dialog.tlk first, because the item and
 * spell records are built from the references that come back. It then packs records and icons into
 * two BIFF files, lists these in chitin.key, and puts two further items into Override as loose
 * files. Icons are drawn by testing pixels against a formula for their shape. A failed write ends
 * the run with its message, and files written before it stay.
 */
#include "demo_resources.h"

#include "model/dialog_tlk.h"
#include "model/resource_key.h"
#include "model/resource_writer.h"

#include <array>
#include <cmath>
#include <fstream>
#include <vector>

namespace tavrin::demo {
namespace {

namespace fs = std::filesystem;

// The number picks the formula in covers and, for items, is also passed to makeItem as a 16-bit
// value. Reordering the list therefore changes the item records as well as the pictures.
enum Shape { Blade, Bow, Bottle, Ring, Armour, Helm, Shield, Cloak, Boots, Stick, Spark, Heart };

// An entry's position ties it to its texts in writeDemoResources, which walks the tables in this
// order.
constexpr std::array kItems = {
    DemoResource{"LEAT04", "Studded Leather Armor", "Leather reinforced with iron studs.", Armour,
                 0x8a5a32},
    DemoResource{"HELM01", "Helmet", "A plain iron helmet.", Helm, 0x9aa0a8},
    DemoResource{"CLCK01", "Cloak of Protection +1", "A cloak woven with warding runes.", Cloak,
                 0x3a5a9a},
    DemoResource{"BOOT01", "Boots of Speed", "The wearer moves at twice the pace.", Boots,
                 0x6a3a1a},
    DemoResource{"SW1H04", "Long Sword", "A straight blade of good steel.", Blade, 0xc8ccd4},
    DemoResource{"BOW03", "Longbow", "A tall bow of yew.", Bow, 0x9a6a2a},
    DemoResource{"POTN08", "Potion of Healing", "Heals a few wounds.", Bottle, 0xd0302a},
    DemoResource{"POTN52", "Potion of Extra Healing", "Heals many wounds.", Bottle, 0xe07a1a},
    DemoResource{"LEAT01", "Leather Armor", "Boiled leather, light and quiet.", Armour, 0x9a6a3a},
    DemoResource{"RING06", "Ring of Protection +1", "A silver band that turns blows aside.", Ring,
                 0xd8d8e0},
    DemoResource{"SW1H01", "Bastard Sword", "A long blade for one hand or two.", Blade, 0xb8bcc4},
    DemoResource{"SHLD01", "Small Shield", "A round buckler.", Shield, 0x8a6a4a},
    DemoResource{"STAF01", "Quarterstaff", "A staff of seasoned oak.", Stick, 0x7a5a3a},
    DemoResource{"AX1H01", "Battle Axe", "A heavy bearded axe.", Blade, 0x8a8a8a},
    DemoResource{"CHAN01", "Chain Mail", "Interlocking rings of steel.", Armour, 0xa0a4ac},
    DemoResource{"HAMM01", "War Hammer", "A hammer with a spiked back.", Stick, 0x9a9aa0},
};

// Has the same code as the Bastard Sword in kItems, so the game folder holds SW1H01 twice: in
// Items.bif and as a loose file in Override.
constexpr DemoResource kOverrideItem{
    "SW1H01", "Fenwick Heirloom Blade",
    "A bastard sword handed down in the Fenwick family, reforged by a mod's smith.", Blade,
    0xe0c050};

// This code is not in kItems, so the item exists only in Override.
constexpr DemoResource kModItem{"TVTOTEM", "Bone Totem of the Mauler",
                                "A mod's trophy: the totem of Grask's clan, carved from a "
                                "troll's thigh bone.",
                                Stick, 0xe8dcc0};

// The first four letters of a code matter: writeDemoResources tells the two kinds of spell apart
// by SPWI. Codes have seven characters, which leaves room for the one-letter icon ending.
constexpr std::array kSpells = {
    DemoResource{"SPWI112", "Magic Missile", "Darts of force that never miss.", Spark, 0x8a6ae0},
    DemoResource{"SPWI110", "Identify", "Reveals an item's true nature.", Spark, 0x4ac0e0},
    DemoResource{"SPWI105", "Color Spray", "A fan of clashing colours.", Spark, 0xe05ac0},
    DemoResource{"SPPR101", "Bless", "Heartens allies in battle.", Heart, 0xe0c040},
    DemoResource{"SPPR103", "Cure Light Wounds", "Closes small wounds.", Heart, 0x40c060},
};

// The formulas in covers have a side of 32 built in as 15.5 and 31, so this cannot change alone.
constexpr int kIconSide = 32;

// Whether the icon's shape covers the point, on a grid of 32 with the origin top left.
bool covers(int shape, double x, double y) {
    // 15.5 is the middle of pixels 0 to 31. cy grows downwards, so a negative cy is the upper
    // half.
    const double cx = x - 15.5;
    const double cy = y - 15.5;
    const double r = std::hypot(cx, cy);
    switch (shape) {
    case Blade: // a diagonal blade with a cross guard
        // The blade follows x + y = 31 from lower left to upper right, and the guard crosses it
        // along y = x + 14. Pixel (5, 19) is on the guard only: 5 - 7 and 19 - 21 are both -2,
        // while 5 is 7 away from 31 - 19 = 12.
        return (std::abs(x - (31 - y)) < 3.0 && y < 24 && y > 3) ||
               (std::abs((x - 7) - (y - 21)) < 1.6 && x > 3 && x < 13 && y > 17);
    case Bow:
        return (std::abs(r - 13) < 1.6 && cx < 0) || (std::abs(x - 15) < 0.8 && r < 13);
    case Bottle:
        return (r < 10 && cy > -4) || (std::abs(cx) < 3 && cy < -4 && cy > -12);
    case Ring:
        // A band between radius 6.6 and 11.4, with a stone of radius 3.2 set 11 above the centre.
        return std::abs(r - 9) < 2.4 || (std::hypot(cx, cy + 11) < 3.2);
    case Armour:
        return (std::abs(cx) < 9 && cy > -8 && cy < 12) ||
               (std::abs(cx) < 14 && cy > -12 && cy < -4);
    case Helm:
        return (r < 12 && cy < 2) || (std::abs(cx) < 2 && cy < 8 && cy > 0);
    case Shield:
        // The gap between radius 7 and 9 stays clear, which sets the rim apart from the boss.
        return r < 12 && !(std::abs(r - 8) < 1);
    case Cloak:
        // Half the width grows with the height: about 1.1 at y = 4 and 13.3 at y = 31.
        return cy > -12 && std::abs(cx) < (cy + 14) * 0.45;
    case Boots:
        return (std::abs(cx + 2) < 4 && cy > -12 && cy < 8) ||
               (cx > -6 && cx < 10 && cy > 4 && cy < 10);
    case Stick:
        return std::abs(x - (31 - y)) < 1.8 || (x > 20 && y < 11 && r > 9);
    case Spark:
        // The subtracted term pulls in the sides of a diamond to make a four-pointed star. Along
        // an axis it reaches about 13, but on the diagonal 2a < 13 - 0.6a stops it at a = 5.
        return std::abs(cx) + std::abs(cy) < 13 - 0.6 * std::min(std::abs(cx), std::abs(cy));
    case Heart:
        return std::hypot(cx + 5, cy + 4) < 6.5 || std::hypot(cx - 5, cy + 4) < 6.5 ||
               (cy > -3 && std::abs(cx) < 11 - cy);
    // A number outside the enum covers nothing and gives an empty icon.
    default:
        return false;
    }
}

// A 32 by 32 icon: the shape in its colour, a darker edge and a lighter top, clear around it.
std::string iconOf(const DemoResource& resource, bool packed) {
    // Cuts one byte out of the colour and scales it. The cap at 255 keeps a brightened channel
    // from spilling into its neighbour: 0xd0 is 208, and 208 * 1.35 would be 280.
    const auto channel = [&](int shift, double scale) {
        const double value = static_cast<double>((resource.colour >> shift) & 0xff) * scale;
        return static_cast<std::uint32_t>(std::min(255.0, value));
    };
    // Palette entries are 0xRRGGBB00, with red in the top byte. The colour 0xd0302a at 0.45
    // becomes 93, 21 and 18, so 0x5d151200.
    const auto colour = [&](double scale) {
        return (channel(16, scale) << 24) | (channel(8, scale) << 16) | (channel(0, scale) << 8);
    };
    std::vector<std::uint32_t> palette(256, 0);
    palette[0] = 0x00ff0000u; // the game's transparent green
    palette[1] = colour(0.45);
    palette[2] = colour(1.0);
    palette[3] = colour(1.35);
    std::vector<std::uint8_t> pixels(kIconSide * kIconSide, 0);
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            if (!covers(resource.shape, x, y))
                continue;
            // A pixel is an edge if one of its four neighbours is outside the shape. covers
            // accepts points beyond the grid, so the border needs no special case.
            const bool edge =
                !covers(resource.shape, x - 1, y) || !covers(resource.shape, x + 1, y) ||
                !covers(resource.shape, x, y - 1) || !covers(resource.shape, x, y + 1);
            // Two pixels up and to the left being clear means the spot faces the light. The edge
            // wins over it: across a staff three pixels wide, the outer two are dark and the
            // middle one is lit.
            const bool lit = !covers(resource.shape, x - 2, y - 2);
            pixels[static_cast<std::size_t>(y * kIconSide + x)] = edge ? 1 : lit ? 3 : 2;
        }
    }
    const std::string bam = makeBam(kIconSide, kIconSide, palette, pixels, true);
    return packed ? makeBamc(bam) : bam;
}

// Resource names hold eight characters, so with a one-letter prefix at most seven of the code fit:
// TVTOTEM with T gives TTVTOTEM.
std::string iconName(const DemoResource& resource, std::string_view prefix) {
    return std::string(prefix) + std::string(resource.code.substr(0, 7));
}

std::expected<void, std::string> writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, because buffered bytes may fail only when flushed. A failed open also
    // ends up here, as the stream keeps its error state.
    if (!out)
        return std::unexpected("cannot write " + file.string());
    return {};
}

} // namespace

// The span views a constant table, so it stays valid for the whole run of the program.
std::span<const DemoResource> demoGameItems() {
    return kItems;
}

std::span<const DemoResource> demoGameSpells() {
    return kSpells;
}

const DemoResource& demoOverrideItem() {
    return kOverrideItem;
}

const DemoResource& demoModItem() {
    return kModItem;
}

std::expected<void, std::string> writeDemoResources(const fs::path& game) {
    // Every name, then every description, in the order of the items, the spells, the override.
    std::vector<const DemoResource*> all;
    // The order of these pushes sets the indexes used below: items 0 to 15, spells 16 to 20, the
    // override item 21 and the mod's item 22.
    for (const DemoResource& item : kItems)
        all.push_back(&item);
    for (const DemoResource& spell : kSpells)
        all.push_back(&spell);
    all.push_back(&kOverrideItem);
    all.push_back(&kModItem);
    std::vector<std::string> texts;
    for (const DemoResource* resource : all) {
        texts.emplace_back(resource->name);
        texts.emplace_back(resource->description);
    }
    const auto references = appendTexts(game / "dialog.tlk", texts);
    if (!references)
        return std::unexpected("cannot name the demo items: " + references.error().detail);
    // Name and description alternate in texts, so entry i has them at 2i and 2i + 1. Identify is
    // the second spell, entry 17, with texts 34 and 35.
    const auto nameOf = [&](std::size_t i) { return (*references)[2 * i]; };
    const auto descriptionOf = [&](std::size_t i) { return (*references)[2 * i + 1]; };

    std::vector<MadeResource> items;
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const std::string icon = iconName(kItems[i], "I");
        items.push_back({std::string(kItems[i].code), kResourceItm,
                         makeItem({nameOf(i), nameOf(i), descriptionOf(i), descriptionOf(i),
                                   static_cast<std::uint16_t>(kItems[i].shape), icon})});
        items.push_back({icon, kResourceBam, iconOf(kItems[i], false)});
    }
    std::vector<MadeResource> spells;
    for (std::size_t k = 0; k < kSpells.size(); ++k) {
        // Spells follow the items in the reference list, so their index is shifted by the item
        // count.
        const std::size_t i = kItems.size() + k;
        // The spell book shows the icon whose name ends in C.
        const std::string icon = std::string(kSpells[k].code) + "C";
        // A code starting with SPWI passes 1 and any other code 2, so SPPR101 gives 2.
        spells.push_back(
            {std::string(kSpells[k].code), kResourceSpl,
             makeSpell({nameOf(i), descriptionOf(i),
                        static_cast<std::uint16_t>(kSpells[k].code.starts_with("SPWI") ? 1 : 2), 1,
                        std::string(kSpells[k].code) + "B"})});
        spells.push_back({icon, kResourceBam, iconOf(kSpells[k], true)});
    }
    const std::string itemsBiff = makeBiff(items);
    const std::string spellsBiff = makeBifc(makeBiff(spells));

    std::error_code error;
    fs::create_directories(game / "data", error);
    fs::create_directories(game / "Override", error);
    if (error)
        return std::unexpected("cannot create " + (game / "data").string() + ": " +
                               error.message());
    if (auto written = writeBytes(game / "data" / "Items.bif", itemsBiff); !written)
        return written;
    if (auto written = writeBytes(game / "data" / "Spells.bif", spellsBiff); !written)
        return written;
    // The sizes are those of the files as written, for the spells the compressed one. The key gets
    // the same lists in the same order as the BIFFs, so that both agree on what is where.
    const std::vector<MadeKeyBif> key = {
        {"data\\Items.bif", static_cast<std::uint32_t>(itemsBiff.size()), items},
        {"data\\Spells.bif", static_cast<std::uint32_t>(spellsBiff.size()), spells}};
    // Written only after both files it names, so a failure on either leaves the key untouched.
    if (auto written = writeBytes(game / "chitin.key", makeKey(key)); !written)
        return written;

    // The override folder: the mod's changed sword and its own new item, with their icons.
    const std::size_t first = kItems.size() + kSpells.size();
    for (std::size_t k = 0; k < 2; ++k) {
        const DemoResource& item = k == 0 ? kOverrideItem : kModItem;
        const std::size_t i = first + k;
        // The prefix T, not I, keeps the changed sword's icon TSW1H01 apart from ISW1H01 in
        // Items.bif.
        const std::string icon = iconName(item, "T");
        const fs::path folder = game / "Override";
        if (auto written =
                writeBytes(folder / (std::string(item.code) + ".ITM"),
                           makeItem({nameOf(i), nameOf(i), descriptionOf(i), descriptionOf(i),
                                     static_cast<std::uint16_t>(item.shape), icon}));
            !written)
            return written;
        if (auto written = writeBytes(folder / (icon + ".BAM"), iconOf(item, false)); !written)
            return written;
    }
    return {};
}

} // namespace tavrin::demo
