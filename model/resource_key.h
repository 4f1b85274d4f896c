#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// The game's resource types, as the KEY and BIFF files number them.
inline constexpr std::uint16_t kResourceBmp = 0x001;
inline constexpr std::uint16_t kResourceBam = 0x3e8;
inline constexpr std::uint16_t kResourceItm = 0x3ed;
inline constexpr std::uint16_t kResourceSpl = 0x3ee;

// The file extension of a type ("itm"), empty for a type this program does not know.
std::string_view extensionOfType(std::uint16_t type);
// The type of a file extension in any case, nullopt when unknown.
std::optional<std::uint16_t> typeOfExtension(std::string_view extension);

// A code in the upper case the game writes resource names in; the game reads them without
// regard to case.
std::string upperCaseCode(std::string_view code);

// A resource name of up to eight characters, kept in lower case and zero-filled: the game
// finds its names without regard to case.
struct ResourceName {
    std::array<char, 8> letters{};

    // Nullopt for an empty name or one longer than eight characters.
    static std::optional<ResourceName> of(std::string_view name);
    // The name as the game writes it: in upper case.
    std::string text() const;
    auto operator<=>(const ResourceName&) const = default;
};

// One BIFF the KEY lists.
struct KeyBif {
    std::string fileName;       // as written, such as "data\\Items.bif"
    std::uint32_t length = 0;   // of the file, as the KEY says
    std::uint16_t location = 0; // the CD and folder bits
};

// One resource the KEY lists: 16 bytes, so the index grows with the number of resources only.
struct KeyResource {
    ResourceName name;
    std::uint16_t type = 0;
    std::uint32_t locator = 0; // bits 31-20 the BIFF, 19-14 the tileset, 13-0 the file

    std::uint32_t bif() const { return locator >> 20; }
    std::uint32_t fileIndex() const { return locator & 0x3fff; }
};

// What a KEY file holds, as far as it can be read. `notes` says what could not be read.
struct KeyContents {
    std::vector<KeyBif> bifs;
    std::vector<KeyResource> resources;
    std::vector<std::string> notes;
};

// Reads a KEY V1 file's bytes. A file that is not a KEY V1 gives nothing but a note; a table
// cut short, a BIFF name out of the file, or a resource of a BIFF the KEY does not list gives
// the rest and a note.
KeyContents parseKey(std::span<const char> bytes);

} // namespace tavrin
