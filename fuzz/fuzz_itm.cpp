// An item of any bytes read alone and through a KEY (fuzz/fuzz_game_entry.h).

#include "fuzz/fuzz_game_entry.h"
#include "model/item_spell_resource.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::fuzzGameEntry(
        data, size, "ITM V1  ", kResourceItm,
        [](const std::string& bytes) { return parseItem(bytes); },
        [](GameCatalog& catalog, const std::vector<std::string>& codes) {
            return catalog.items(codes);
        });
}
