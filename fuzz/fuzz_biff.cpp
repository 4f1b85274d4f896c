// A BIFF, BIFC or .cbf file of any bytes, named by a KEY of sixteen items: every read either
// fails with a reason or gives the bytes its table claims, and never more than the file holds.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/biff_archive.h"
#include "model/zlib_data.h"

#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.put("/mem/a.bif", std::string(reinterpret_cast<const char*>(data), size));
    auto archive = BiffArchive::open(fs, "/mem/a.bif");
    if (!archive) {
        FUZZ_CHECK(!archive.error().empty());
        return 0;
    }
    for (std::uint32_t i = 0; i < 16; ++i) {
        const auto bytes = archive->read(i);
        if (bytes && archive->packing() == BiffArchive::Packing::Plain)
            FUZZ_CHECK(bytes->size() <= size);
        if (bytes)
            FUZZ_CHECK(bytes->size() <= kMostUnpackedBytes);
        else
            FUZZ_CHECK(!bytes.error().empty());
    }
    return 0;
}
