// The item and spell code tables over any bytes: never a crash, never more records than fit.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "tables/code_tables.h"

#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.put("/mem/table.tv", std::string(reinterpret_cast<const char*>(data), size));
    ItemCodeTable items;
    (void)LoadItemCodeTable("/mem/table.tv", items, fs);
    FUZZ_CHECK(items.records.size() <= 5001);
    if (!items.records.empty())
        (void)FindItemDescription(items, items.records.front().Code);
    SpellCodeTable spells;
    (void)LoadSpellCodeTable("/mem/table.tv", spells, fs);
    FUZZ_CHECK(spells.records.size() <= 501);
    return 0;
}
