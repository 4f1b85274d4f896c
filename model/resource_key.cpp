/*
 * Turns the bytes of chitin.key into lists of BIFF files and resources, and converts between type
 * numbers and extensions and between names and their fixed eight-byte form. parseKey checks the
 * header, then reads the BIFF table before the resource table, since each resource is checked
 * against the BIFFs found. Damage is reported in notes, and the entries that can be used are still
 * returned. ResourceName::of folds case as a name comes in, so plain comparison of the letters
 * ignores it.
 */
#include "model/resource_key.h"

#include "model/ascii_case.h"
#include "model/byte_access.h"

#include <algorithm>
#include <utility>

namespace tavrin {

namespace {

struct TypeName {
    std::uint16_t type;
    std::string_view extension;
};

// Searched from the front in both directions; each number and each extension appears once, so the
// first match is the only one. Extensions are written without a dot.
constexpr std::array kTypes = {
    TypeName{0x001, "bmp"},  TypeName{0x002, "mve"},  TypeName{0x004, "wav"},
    TypeName{0x005, "wfx"},  TypeName{0x006, "plt"},  TypeName{0x3e8, "bam"},
    TypeName{0x3e9, "wed"},  TypeName{0x3ea, "chu"},  TypeName{0x3eb, "tis"},
    TypeName{0x3ec, "mos"},  TypeName{0x3ed, "itm"},  TypeName{0x3ee, "spl"},
    TypeName{0x3ef, "bcs"},  TypeName{0x3f0, "ids"},  TypeName{0x3f1, "cre"},
    TypeName{0x3f2, "are"},  TypeName{0x3f3, "dlg"},  TypeName{0x3f4, "2da"},
    TypeName{0x3f5, "gam"},  TypeName{0x3f6, "sto"},  TypeName{0x3f7, "wmp"},
    TypeName{0x3f8, "eff"},  TypeName{0x3f9, "bs"},   TypeName{0x3fa, "chr"},
    TypeName{0x3fb, "vvc"},  TypeName{0x3fc, "vef"},  TypeName{0x3fd, "pro"},
    TypeName{0x3fe, "bio"},  TypeName{0x3ff, "wbm"},  TypeName{0x400, "fnt"},
    TypeName{0x402, "gui"},  TypeName{0x403, "sql"},  TypeName{0x404, "pvrz"},
    TypeName{0x405, "glsl"}, TypeName{0x408, "menu"}, TypeName{0x409, "lua"},
    TypeName{0x40a, "ttf"},  TypeName{0x40b, "png"},  TypeName{0x44c, "bah"},
    TypeName{0x802, "ini"},  TypeName{0x803, "src"},
};

// An eight-byte signature and four 32-bit numbers: 8 + 4 * 4 = 24.
constexpr std::size_t kHeaderSize = 24;
// Length and name offset take four bytes each, name length and location two each.
constexpr std::size_t kBifEntrySize = 12;
// An eight-byte name, a two-byte type and a four-byte locator.
constexpr std::size_t kResourceEntrySize = 14;

std::uint16_t readU16(std::span<const char> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(readNumber(bytes, at, 2, false));
}

// How many entries of `size` bytes from `offset` the file really holds, noting a shortfall.
std::size_t entriesHeld(std::span<const char> bytes, std::uint32_t offset, std::uint32_t count,
                        std::size_t size, std::string_view what, std::vector<std::string>& notes) {
    // Worked out in 64 bits, as offset and count come from the file and their result could
    // overflow 32.
    const std::uint64_t end = std::uint64_t{offset} + std::uint64_t{count} * size;
    if (end <= bytes.size())
        return count;
    // The offset test keeps the subtraction from going below zero. With 100 bytes, offset 24 and
    // 10 entries of 12, the end would be 144, so (100 - 24) / 12 = 6 are held and the partial
    // seventh is left out.
    const std::size_t held = offset >= bytes.size() ? 0 : (bytes.size() - offset) / size;
    notes.push_back("chitin.key lists " + std::to_string(count) + " " + std::string(what) +
                    " but holds only " + std::to_string(held) + ": the file is cut short");
    return held;
}

} // namespace

std::string_view extensionOfType(std::uint16_t type) {
    const auto found =
        std::ranges::find_if(kTypes, [type](const TypeName& entry) { return entry.type == type; });
    // The view points to a string literal, so it stays valid for the whole run.
    return found == kTypes.end() ? std::string_view{} : found->extension;
}

std::optional<std::uint16_t> typeOfExtension(std::string_view extension) {
    for (const TypeName& entry : kTypes)
        if (equalIgnoringAsciiCase(entry.extension, extension))
            return entry.type;
    return std::nullopt;
}

std::optional<ResourceName> ResourceName::of(std::string_view name) {
    if (name.empty() || name.size() > 8)
        return std::nullopt;
    ResourceName result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Zero marks the unused end of letters, so one inside a name would make text() cut it
        // short.
        if (name[i] == '\0')
            return std::nullopt;
        result.letters[i] = foldAsciiCase(name[i]);
    }
    return result;
}

std::string upperCaseCode(std::string_view code) {
    std::string out(code);
    // Only ASCII a to z change, whatever the locale; other bytes stay as they are.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ResourceName::text() const {
    const std::string_view name(letters.data(), letters.size());
    // A name of eight letters has no zero; find then gives npos and substr takes all eight.
    return upperCaseCode(name.substr(0, name.find('\0')));
}

KeyContents parseKey(std::span<const char> bytes) {
    KeyContents key;
    // The size test must come first, as the signature and the four numbers after it are read
    // without further checks.
    if (bytes.size() < kHeaderSize ||
        std::string_view(bytes.data(), 8) != std::string_view("KEY V1  ", 8)) {
        key.notes.emplace_back("chitin.key is not a KEY V1 file");
        return key;
    }
    const std::uint32_t bifCount = readU32(bytes, 8);
    const std::uint32_t resourceCount = readU32(bytes, 12);
    const std::uint32_t bifOffset = readU32(bytes, 16);
    const std::uint32_t resourceOffset = readU32(bytes, 20);

    const std::size_t bifs =
        entriesHeld(bytes, bifOffset, bifCount, kBifEntrySize, "BIFF files", key.notes);
    key.bifs.reserve(bifs);
    for (std::size_t i = 0; i < bifs; ++i) {
        const std::size_t at = bifOffset + i * kBifEntrySize;
        KeyBif bif;
        bif.length = readU32(bytes, at);
        const std::uint32_t nameOffset = readU32(bytes, at + 4);
        const std::uint16_t nameLength = readU16(bytes, at + 8);
        bif.location = readU16(bytes, at + 10);
        // A BIFF with such a name still goes into the list, with an empty fileName, because
        // resources refer to BIFFs by position and dropping one would shift those after it.
        if (std::uint64_t{nameOffset} + nameLength > bytes.size()) {
            key.notes.push_back("chitin.key names BIFF file " + std::to_string(i) +
                                " outside the file");
        } else {
            std::string_view name(bytes.data() + nameOffset, nameLength);
            name = name.substr(0, name.find('\0'));
            bif.fileName = std::string(name);
        }
        key.bifs.push_back(std::move(bif));
    }

    const std::size_t resources = entriesHeld(bytes, resourceOffset, resourceCount,
                                              kResourceEntrySize, "resources", key.notes);
    key.resources.reserve(resources);
    std::size_t unlisted = 0;
    for (std::size_t i = 0; i < resources; ++i) {
        const std::size_t at = resourceOffset + i * kResourceEntrySize;
        std::string_view name(bytes.data() + at, 8);
        name = name.substr(0, name.find('\0'));
        const auto resourceName = ResourceName::of(name);
        KeyResource resource;
        resource.type = readU16(bytes, at + 8);
        resource.locator = readU32(bytes, at + 10);
        // The BIFF number is the locator's top 12 bits: 0x00300005 means BIFF 3, file 5, and is
        // dropped if only BIFFs 0 to 2 are listed. ResourceIndex relies on this check when it
        // indexes its own list.
        if (!resourceName || resource.bif() >= key.bifs.size()) {
            ++unlisted;
            continue;
        }
        resource.name = *resourceName;
        key.resources.push_back(resource);
    }
    // The dropped entries share one note, so a damaged table does not add a line for each.
    if (unlisted > 0)
        key.notes.push_back("chitin.key has " + std::to_string(unlisted) +
                            " resources without a name or of a BIFF file it does not list");
    return key;
}

} // namespace tavrin
