// A saved game's BALDUR.gam over any bytes: parsing never crashes, and every character's
// creature put back grown or shrunk gives a file that parses again with that creature in place
// and every other character's as it was.

#include "fuzz/fuzz_check.h"
#include "model/saved_game.h"
#include "model/saved_games.h"

#include <cstdint>
#include <cstdio>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto game = SavedGame::parse(bytes);
    if (!game) {
        FUZZ_CHECK(!game.error().text.empty());
        return 0;
    }
    for (const bool inParty : {true, false}) {
        const auto& list = inParty ? game->party() : game->others();
        for (const GamCharacter& character : list) {
            (void)game->characterFile(character);
            std::string creature(game->creature(character));
            creature.resize(creature.size() + (size % 3 == 0 ? 17 : 0) -
                                (size % 3 == 1 ? creature.size() / 2 : 0),
                            'x');
            auto written = game->withCreature(character, creature, 10000);
            if (!written)
                continue;
            auto again = SavedGame::parse(*written);
            if (!again)
                std::fprintf(stderr, "%s\n", again.error().text.c_str());
            FUZZ_CHECK(again);
            FUZZ_CHECK(again->partyGold() == 10000);
            const GamCharacter* same = again->character(inParty, character.index);
            FUZZ_CHECK(same != nullptr && again->creature(*same) == creature);
            for (const bool otherList : {true, false})
                for (const GamCharacter& other : otherList ? game->party() : game->others())
                    if (otherList != inParty || other.index != character.index)
                        FUZZ_CHECK(again->creature(*again->character(otherList, other.index)) ==
                                   game->creature(other));
        }
    }
    // A listing of the same file as a save never crashes either.
    (void)saveNameOf(bytes.substr(0, 40));
    return 0;
}
