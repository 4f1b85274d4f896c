/*
 * Builds whole game files in memory as byte strings and leaves the disk alone. Most of the makers
 * append front to back, so a table that points ahead gets its offsets from sums of sizes made
 * beforehand, and the order and widths of the appends must agree with those sums. The item and
 * spell makers instead fill fixed positions in a zeroed header. Results can be chained: the string
 * from makeBiff goes into makeBifc or makeCbf, the one from makeBam into makeBamc.
 */
#include "model/resource_writer.h"

#include "model/byte_access.h"
#include "model/zlib_data.h"

#include <algorithm>

namespace tavrin {

namespace {

// Grows the string with zeros when the field would end past it, so one call serves both to
// overwrite a field and to add one at the end.
void put(std::string& bytes, std::size_t at, int width, std::int64_t value) {
    if (bytes.size() < at + static_cast<std::size_t>(width))
        bytes.resize(at + static_cast<std::size_t>(width), '\0');
    writeNumber(bytes, at, width, value);
}

// Copies at most eight characters and pads only by growing. Over existing bytes a shorter name
// leaves the rest as it was, so the callers here write either at the end or into a zeroed header.
void putName(std::string& bytes, std::size_t at, std::string_view name) {
    if (bytes.size() < at + 8)
        bytes.resize(at + 8, '\0');
    std::copy_n(name.data(), std::min<std::size_t>(name.size(), 8), bytes.data() + at);
}

void append(std::string& bytes, int width, std::int64_t value) {
    put(bytes, bytes.size(), width, value);
}

} // namespace

std::string makeBiff(std::span<const MadeResource> resources) {
    // 8 + 4 + 4 + 4 bytes of header; each table entry below takes 4 + 4 + 4 + 2 + 2 = 16.
    constexpr std::size_t kHeader = 20;
    std::string bytes("BIFFV1  ");
    append(bytes, 4, static_cast<std::int64_t>(resources.size()));
    append(bytes, 4, 0);
    append(bytes, 4, kHeader);
    // The data starts right behind the table: two resources of 5 and 7 bytes lie at 20 + 32 = 52
    // and at 57.
    std::size_t dataAt = kHeader + resources.size() * 16;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        append(bytes, 4, static_cast<std::int64_t>(i));
        append(bytes, 4, static_cast<std::int64_t>(dataAt));
        append(bytes, 4, static_cast<std::int64_t>(resources[i].bytes.size()));
        append(bytes, 2, resources[i].type);
        append(bytes, 2, 0);
        dataAt += resources[i].bytes.size();
    }
    for (const MadeResource& resource : resources)
        bytes += resource.bytes;
    return bytes;
}

std::string makeBifc(std::string_view biff, std::size_t blockSize) {
    std::string bytes("BIFCV1.0");
    append(bytes, 4, static_cast<std::int64_t>(biff.size()));
    for (std::size_t at = 0; at < biff.size(); at += blockSize) {
        // substr shortens the last block: 20000 bytes in blocks of 8192 give 8192, 8192 and 3616.
        // Each is deflated on its own, behind its plain and packed sizes.
        const std::string_view block = biff.substr(at, blockSize);
        const std::string packed = deflateBytes(block);
        append(bytes, 4, static_cast<std::int64_t>(block.size()));
        append(bytes, 4, static_cast<std::int64_t>(packed.size()));
        bytes += packed;
    }
    return bytes;
}

std::string makeCbf(std::string_view biff, std::string_view fileName) {
    std::string bytes("BIF V1.0");
    // The length counts the closing zero written after the name.
    append(bytes, 4, static_cast<std::int64_t>(fileName.size() + 1));
    bytes += fileName;
    bytes += '\0';
    const std::string packed = deflateBytes(biff);
    append(bytes, 4, static_cast<std::int64_t>(biff.size()));
    append(bytes, 4, static_cast<std::int64_t>(packed.size()));
    return bytes + packed;
}

std::string makeKey(std::span<const MadeKeyBif> bifs) {
    constexpr std::size_t kHeader = 24;
    std::size_t resourceCount = 0;
    for (const MadeKeyBif& bif : bifs)
        resourceCount += bif.resources.size();
    std::string bytes("KEY V1  ");
    append(bytes, 4, static_cast<std::int64_t>(bifs.size()));
    append(bytes, 4, static_cast<std::int64_t>(resourceCount));
    const std::size_t bifsAt = kHeader;
    std::size_t namesAt = bifsAt + bifs.size() * 12;
    std::size_t namesSize = 0;
    for (const MadeKeyBif& bif : bifs)
        namesSize += bif.fileName.size() + 1;
    // Must be taken here, because the loop over the BIFFs moves namesAt on from name to name.
    const std::size_t resourcesAt = namesAt + namesSize;
    append(bytes, 4, static_cast<std::int64_t>(bifsAt));
    append(bytes, 4, static_cast<std::int64_t>(resourcesAt));
    for (const MadeKeyBif& bif : bifs) {
        append(bytes, 4, bif.length);
        append(bytes, 4, static_cast<std::int64_t>(namesAt));
        append(bytes, 2, static_cast<std::int64_t>(bif.fileName.size() + 1));
        append(bytes, 2, 1); // in the data folder
        namesAt += bif.fileName.size() + 1;
    }
    for (const MadeKeyBif& bif : bifs) {
        bytes += bif.fileName;
        bytes += '\0';
    }
    for (std::size_t b = 0; b < bifs.size(); ++b) {
        for (std::size_t i = 0; i < bifs[b].resources.size(); ++i) {
            const std::size_t at = bytes.size();
            putName(bytes, at, bifs[b].resources[i].name);
            append(bytes, 2, bifs[b].resources[i].type);
            // The BIFF's number sits above bit 20 and the file index below it: BIFF 2, index 5
            // gives 0x200005. An index of 1048576 or more would run into the BIFF's bits.
            append(bytes, 4, static_cast<std::int64_t>((b << 20) | i));
        }
    }
    return bytes;
}

std::string makeItem(const MadeItem& item) {
    std::string bytes("ITM V1  ");
    // The fields below all end within these 114 bytes, so put only overwrites and the file keeps
    // this size.
    bytes.resize(0x72, '\0');
    put(bytes, 0x08, 4, item.unidentifiedName);
    put(bytes, 0x0c, 4, item.identifiedName);
    put(bytes, 0x1c, 2, item.itemType);
    putName(bytes, 0x3a, item.icon);
    put(bytes, 0x50, 4, item.unidentifiedDescription);
    put(bytes, 0x54, 4, item.identifiedDescription);
    put(bytes, 0x64, 4, 0x72); // no extended headers, none of their effects
    put(bytes, 0x6a, 4, 0x72);
    return bytes;
}

std::string makeSpell(const MadeSpell& spell) {
    std::string bytes("SPL V1  ");
    bytes.resize(0x72, '\0');
    put(bytes, 0x08, 4, spell.name);
    put(bytes, 0x0c, 4, 0xffffffffu);
    put(bytes, 0x1c, 2, spell.spellType);
    put(bytes, 0x34, 4, spell.level);
    putName(bytes, 0x3a, spell.icon);
    put(bytes, 0x50, 4, spell.description);
    put(bytes, 0x54, 4, 0xffffffffu);
    // Both offsets name the end of the file, as in makeItem, since nothing follows the header.
    put(bytes, 0x64, 4, 0x72);
    put(bytes, 0x6a, 4, 0x72);
    return bytes;
}

std::string makeBam(int width, int height, std::span<const std::uint32_t> palette,
                    std::span<const std::uint8_t> pixels, bool compressed, std::uint8_t rleIndex) {
    constexpr std::size_t kHeader = 0x18;
    const std::size_t framesAt = kHeader;
    // One frame entry of 12 bytes and one cycle entry of 4 come first, so the palette is at 40,
    // the lookup table at 1064 and the pixels at 1066.
    const std::size_t paletteAt = framesAt + 12 + 4;
    const std::size_t lookupAt = paletteAt + 256 * 4;
    const std::size_t dataAt = lookupAt + 2;
    std::string bytes("BAM V1  ");
    append(bytes, 2, 1);
    append(bytes, 1, 1);
    append(bytes, 1, rleIndex);
    append(bytes, 4, static_cast<std::int64_t>(framesAt));
    append(bytes, 4, static_cast<std::int64_t>(paletteAt));
    append(bytes, 4, static_cast<std::int64_t>(lookupAt));
    append(bytes, 2, width);
    append(bytes, 2, height);
    append(bytes, 2, 0);
    append(bytes, 2, 0);
    // The top bit marks pixels stored plainly: 1066 is written as 0x42A when compressed and as
    // 0x8000042A when not.
    append(bytes, 4, static_cast<std::int64_t>(dataAt | (compressed ? 0u : 0x80000000u)));
    append(bytes, 2, 1); // the cycle: one frame, from lookup entry 0
    append(bytes, 2, 0);
    for (std::size_t i = 0; i < 256; ++i) {
        // A short palette is filled up with zeros, as lookupAt counts on all 256 entries. The
        // colour 0x11223344 is stored as the bytes 33 22 11 44.
        const std::uint32_t colour = i < palette.size() ? palette[i] : 0;
        append(bytes, 1, (colour >> 8) & 0xff);  // blue
        append(bytes, 1, (colour >> 16) & 0xff); // green
        append(bytes, 1, (colour >> 24) & 0xff); // red
        append(bytes, 1, colour & 0xff);         // alpha
    }
    append(bytes, 2, 0);
    for (std::size_t i = 0; i < pixels.size();) {
        const std::uint8_t index = pixels[i];
        if (!compressed || index != rleIndex) {
            bytes += static_cast<char>(index);
            ++i;
            continue;
        }
        // Only rleIndex is packed, as the index and then the run's length less one. One byte for
        // that caps a run at 256: 300 such pixels become (index, 255) and (index, 43), and a
        // single one still takes two bytes.
        std::size_t run = 1;
        while (i + run < pixels.size() && pixels[i + run] == rleIndex && run < 256)
            ++run;
        bytes += static_cast<char>(index);
        bytes += static_cast<char>(run - 1);
        i += run;
    }
    return bytes;
}

std::string makeBamc(std::string_view bam) {
    std::string bytes("BAMCV1  ");
    append(bytes, 4, static_cast<std::int64_t>(bam.size()));
    return bytes + deflateBytes(bam);
}

std::string makeTlk(std::span<const std::string> texts) {
    constexpr std::size_t kHeader = 18;
    constexpr std::size_t kEntry = 26;
    std::string bytes("TLK V1  ");
    append(bytes, 2, 0);
    append(bytes, 4, static_cast<std::int64_t>(texts.size()));
    // Entries store offsets counted from here, not from the start of the file. For "Hi" and "Gold"
    // this is 18 + 2 * 26 = 70, and their offsets are 0 and 2.
    const std::size_t stringsAt = kHeader + texts.size() * kEntry;
    append(bytes, 4, static_cast<std::int64_t>(stringsAt));
    std::size_t offset = 0;
    for (const std::string& text : texts) {
        append(bytes, 2, 1);   // has text
        bytes.append(8, '\0'); // no sound
        append(bytes, 4, 0);
        append(bytes, 4, 0);
        append(bytes, 4, static_cast<std::int64_t>(offset));
        append(bytes, 4, static_cast<std::int64_t>(text.size()));
        offset += text.size();
    }
    for (const std::string& text : texts)
        bytes += text;
    return bytes;
}

} // namespace tavrin
