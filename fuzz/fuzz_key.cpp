// chitin.key over any bytes: the index loads, every name it lists of a BIFF that is there can
// be asked for, and its names of a type come sorted, each once.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/resource_index.h"
#include "model/resource_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.put("/mem/chitin.key", std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<MadeResource> items = {{"A", kResourceItm, makeItem({})},
                                             {"B", kResourceItm, makeItem({})}};
    fs.put("/mem/data/a.bif", makeBiff(items));
    ResourceIndex index = ResourceIndex::load("/mem", fs);
    for (const std::uint16_t type : {kResourceItm, kResourceSpl, kResourceBam}) {
        const std::vector<ResourceName> names = index.namesOf(type);
        FUZZ_CHECK(std::ranges::is_sorted(names));
        FUZZ_CHECK(std::ranges::adjacent_find(names) == names.end());
        for (std::size_t i = 0; i < std::min<std::size_t>(names.size(), 64); ++i) {
            FUZZ_CHECK(index.contains(names[i], type));
            (void)index.read(names[i], type);
        }
    }
    FUZZ_CHECK(index.hasKey());
    return 0;
}
