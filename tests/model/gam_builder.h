#pragma once

// A saved game's BALDUR.gam built in code, in the game's layout: the header, the party's
// records and creatures, the other characters' records and creatures, then variables, journal,
// familiar info (with the familiar resources behind it), stored and pocket plane locations and
// the familiar extra. Every section's bytes are a pattern of its own, so a move shows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::testing {

class GamBuilder {
public:
    GamBuilder& member(std::string creature, std::string_view name, std::string_view resource = "");
    GamBuilder& other(std::string creature, std::string_view resource, std::string_view name = "");
    GamBuilder& gold(std::uint32_t value);
    GamBuilder& variables(int count);
    GamBuilder& journal(int count);
    GamBuilder& familiar(bool present = true);
    GamBuilder& storedLocations(int count);
    GamBuilder& pocketPlane(int count);
    GamBuilder& familiarExtra(int bytes);
    std::string bytes() const;

private:
    struct Character {
        std::string creature;
        std::string name;
        std::string resource;
    };
    std::vector<Character> party_;
    std::vector<Character> others_;
    std::uint32_t gold_ = 1234;
    int variables_ = 0;
    int journal_ = 0;
    bool familiar_ = false;
    int stored_ = 0;
    int pocket_ = 0;
    int extra_ = 0;
};

// The header offsets and counts of a BALDUR.gam, read straight from its bytes.
inline constexpr std::size_t kGamPartyOffsetField = 0x20;
inline constexpr std::size_t kGamOthersOffsetField = 0x30;
inline constexpr std::size_t kGamVariablesOffsetField = 0x38;
inline constexpr std::size_t kGamFamiliarExtraField = 0x48;
inline constexpr std::size_t kGamJournalOffsetField = 0x50;
inline constexpr std::size_t kGamFamiliarOffsetField = 0x68;
inline constexpr std::size_t kGamStoredOffsetField = 0x6C;
inline constexpr std::size_t kGamPocketOffsetField = 0x78;

} // namespace tavrin::testing
