#pragma once

// One-field edits and the bytes each may change, as an independent reader of the format sees
// them: offsets, widths and signedness from IESDP (cre_v1.htm, chr_v2.htm), not from the
// program's table of fields.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::testing {

// Bytes a save may change: creature offsets (behind CreBase), or file offsets of a character
// file's header.
struct ByteSpan {
    int at;
    int width;
    bool inHeader = false;
};

struct OneFieldEdit {
    const char* key; // tavrin-cli's FIELD, with its index
    int offset;      // creature offset of the edited element
    int width;       // bytes
    bool isSigned;
    std::int64_t value; // the value set
    // Bytes a rule derives from this edit (beside the field's own): for every file, and for a
    // character file only.
    std::vector<ByteSpan> derived{};
    std::vector<ByteSpan> derivedInCharacter{};
};

// The 13 sound references (32 bits each) a character's gender change sets.
inline std::vector<ByteSpan> characterSoundSpans() {
    std::vector<ByteSpan> spans;
    for (const int at :
         {0xBC, 0xC0, 0xC4, 0xC8, 0xEC, 0xF0, 0xF4, 0x10C, 0x110, 0x114, 0x124, 0x128, 0x12C})
        spans.push_back({at, 4});
    return spans;
}

inline std::vector<OneFieldEdit> oneFieldEdits() {
    return {
        {"XpWorth", 0x14, 4, true, 777},
        {"Experience", 0x18, 4, true, 123456},
        {"Gold", 0x1C, 4, true, 4321},
        {"StateFlags", 0x20, 4, true, 0x10},
        {"CurrentHp", 0x24, 2, true, 77},
        {"MaxHp", 0x26, 2, true, 88},
        {"AnimationId", 0x28, 4, false, 0xB000},
        {"HideInShadows", 0x45, 1, false, 45},
        {"ArmorClass", 0x48, 2, true, -3},
        {"Thac0", 0x52, 1, true, -8},
        {"Attacks", 0x53, 1, false, 4},
        {"SavingThrows[2]", 0x56, 1, true, 7},
        {"Resistances[4]", 0x5D, 1, true, -50},
        {"DetectIllusion", 0x64, 1, false, 64},
        {"SetTraps", 0x65, 1, false, 65},
        {"Lore", 0x66, 1, false, 42},
        {"ThiefSkills[3]", 0x6A, 1, false, 99},
        {"Proficiencies[1]", 0x6F, 1, false, 3},
        {"Levels[0]", 0x234, 1, false, 17},
        {"Strength", 0x238, 1, false, 17},
        {"Intelligence", 0x23A, 1, false, 11},
        {"Charisma", 0x23E, 1, false, 9},
        {"RacialEnemy", 0x241, 1, false, 113},
        {"Specialty", 0x246, 2, true, 0x0800},
        {"EnemyAlly", 0x270, 1, false, 128},
        {"Race", 0x272, 1, false, 3},
        // A ranger made a fighter loses its racial enemy.
        {"ClassCode", 0x273, 1, false, 2, {{0x241, 1}}},
        // The sex byte the SEX stat reads, and a character's voice.
        {"Gender", 0x275, 1, false, 2, {{0x237, 1}}, characterSoundSpans()},
        {"Alignment", 0x27B, 1, false, 0x33},
    };
}

// Little-endian, as the file holds it.
inline std::int64_t valueAt(std::string_view bytes, std::size_t at, int width, bool isSigned) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    if (isSigned && width < 8 && (value >> (8 * width - 1)) != 0)
        return static_cast<std::int64_t>(value) - (std::int64_t{1} << (8 * width));
    return static_cast<std::int64_t>(value);
}

// A character file made around a creature: the 100-byte header ("CHR V2.0", the name in the
// 32 bytes from offset 8, the creature's offset and length at 0x28 and 0x2C), then the
// creature.
inline std::string characterAround(std::string_view creature, std::string_view name) {
    std::string header(100, '\0');
    header.replace(0, 8, "CHR V2.0");
    header.replace(8, name.size(), name);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            header[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put32(0x28, 100);
    put32(0x2C, static_cast<std::uint32_t>(creature.size()));
    return header + std::string(creature);
}

// The offsets at which the saved file differs from the original outside the spans; the two
// must be of one length.
inline std::vector<std::size_t> changedOutside(std::string_view before, std::string_view after,
                                               int creBase, const std::vector<ByteSpan>& spans) {
    std::vector<std::size_t> outside;
    for (std::size_t at = 0; at < before.size() && at < after.size(); ++at) {
        if (before[at] == after[at])
            continue;
        bool allowed = false;
        for (const ByteSpan& span : spans) {
            const auto start =
                static_cast<std::size_t>(span.inHeader ? span.at : creBase + span.at);
            allowed = allowed || (at >= start && at < start + static_cast<std::size_t>(span.width));
        }
        if (!allowed)
            outside.push_back(at);
    }
    if (before.size() != after.size())
        outside.push_back(std::min(before.size(), after.size()));
    return outside;
}

// The spans one edit may change in a file of this kind.
inline std::vector<ByteSpan> spansOf(const OneFieldEdit& edit, bool character) {
    std::vector<ByteSpan> spans = {{edit.offset, edit.width}};
    spans.insert(spans.end(), edit.derived.begin(), edit.derived.end());
    if (character)
        spans.insert(spans.end(), edit.derivedInCharacter.begin(), edit.derivedInCharacter.end());
    return spans;
}

} // namespace tavrin::testing
