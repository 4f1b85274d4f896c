// The reader over any bytes: it never crashes, and a read changes no file.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/character_reader.h"

#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.put("/mem/a.cre", std::string(reinterpret_cast<const char*>(data), size));
    fs.put("/mem/Dialog.tlk", std::string("TLK V1  \0\0", 10) + std::string(8, '\0'));
    const auto before = fs.files();
    DialogTlk tlk;
    const auto opened = readCharacterFile("/mem/a.cre", "/mem/Dialog.tlk", tlk, fs);
    FUZZ_CHECK(fs.files() == before);
    // A refused file never reaches the table.
    FUZZ_CHECK(opened || tlk.TlkRequest.empty());
    return 0;
}
