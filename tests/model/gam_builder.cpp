#include "tests/model/gam_builder.h"

#include "tests/model/builders.h"

namespace tavrin::testing {
namespace {

constexpr std::size_t kHeader = 0xB4;
constexpr std::size_t kRecord = 0x160;

// A section's bytes: a pattern seeded by the section, so two sections never look alike.
std::string pattern(std::size_t length, int seed) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed) * 31 + 1) % 251);
    return bytes;
}

} // namespace

GamBuilder& GamBuilder::member(std::string creature, std::string_view name,
                               std::string_view resource) {
    party_.push_back({std::move(creature), std::string(name), std::string(resource)});
    return *this;
}

GamBuilder& GamBuilder::other(std::string creature, std::string_view resource,
                              std::string_view name) {
    others_.push_back({std::move(creature), std::string(name), std::string(resource)});
    return *this;
}

GamBuilder& GamBuilder::gold(std::uint32_t value) {
    gold_ = value;
    return *this;
}
GamBuilder& GamBuilder::variables(int count) {
    variables_ = count;
    return *this;
}
GamBuilder& GamBuilder::journal(int count) {
    journal_ = count;
    return *this;
}
GamBuilder& GamBuilder::familiar(bool present) {
    familiar_ = present;
    return *this;
}
GamBuilder& GamBuilder::storedLocations(int count) {
    stored_ = count;
    return *this;
}
GamBuilder& GamBuilder::pocketPlane(int count) {
    pocket_ = count;
    return *this;
}
GamBuilder& GamBuilder::familiarExtra(int bytes) {
    extra_ = bytes;
    return *this;
}

std::string GamBuilder::bytes() const {
    ByteImage file(kHeader);
    file.put(0, "GAMEV2.0").u32(0x08, 90000).u32(0x18, gold_).put(0x40, "AR0602\0\0");
    file.put(0x58, "AR0602\0\0").u32(0x54, 100);
    std::size_t at = kHeader;
    int seed = 1;
    const auto characters = [&](const std::vector<Character>& list, std::size_t offsetField,
                                bool inParty) {
        file.u32(offsetField, static_cast<std::uint32_t>(at))
            .u32(offsetField + 4, static_cast<std::uint32_t>(list.size()));
        const std::size_t records = at;
        at += list.size() * kRecord;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::size_t record = records + i * kRecord;
            file.put(record, pattern(kRecord, seed++));
            file.i16(record + 2, inParty ? static_cast<std::int16_t>(i) : std::int16_t{-1});
            file.u32(record + 4, static_cast<std::uint32_t>(at))
                .u32(record + 8, static_cast<std::uint32_t>(list[i].creature.size()));
            std::string resource = list[i].resource;
            resource.resize(8, '\0');
            file.put(record + 0x0C, resource);
            std::string name = list[i].name;
            name.resize(32, '\0');
            file.put(record + 0xC0, name);
            file.put(at, list[i].creature);
            at += list[i].creature.size();
        }
    };
    characters(party_, 0x20, true);
    characters(others_, 0x30, false);
    const auto section = [&](std::size_t offsetField, std::size_t countField, int count,
                             std::size_t size) {
        file.u32(offsetField, static_cast<std::uint32_t>(at));
        if (countField != 0)
            file.u32(countField, static_cast<std::uint32_t>(count));
        file.put(at, pattern(static_cast<std::size_t>(count) * size, seed++));
        at += static_cast<std::size_t>(count) * size;
    };
    file.u32(0x28, static_cast<std::uint32_t>(at)); // the party inventory, empty
    section(0x38, 0x3C, variables_, 84);
    section(0x50, 0x4C, journal_, 12);
    if (familiar_) {
        const std::size_t info = at;
        section(0x68, 0, 1, 400);
        file.u32(info + 0x48, static_cast<std::uint32_t>(at));
        file.put(at, pattern(24, seed++)); // the familiar resources behind the info
        at += 24;
    }
    section(0x6C, 0x70, stored_, 12);
    section(0x78, 0x7C, pocket_, 12);
    if (extra_ != 0)
        section(0x48, 0, extra_, 1);
    return file.bytes();
}

} // namespace tavrin::testing
