// Dialog.tlk read and append over any table: a refusal leaves the table byte for byte, and
// after an append every old reference reads its old text and the new ones their new texts.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/dialog_tlk.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "/mem/Dialog.tlk";
    fuzz::MemoryFileSystem fs;
    fs.put(path, std::string(reinterpret_cast<const char*>(data), size));
    const auto before = fs.files();

    std::uint32_t count = 0;
    if (size >= 14)
        for (int i = 0; i < 4; ++i)
            count |= std::uint32_t{data[10 + i]} << (8 * i);
    std::vector<std::uint32_t> references;
    for (std::uint32_t r = 0; r < std::min<std::uint32_t>(count, 64); ++r)
        references.push_back(r);
    references.insert(references.end(), {count, count - 1, kNoTextReference});
    const auto old = readTexts(path, references, fs);
    FUZZ_CHECK(fs.files() == before);

    const std::vector<std::string> texts = {"Fuzz", "", "Caf\u00e9"};
    const auto appended = appendTexts(path, texts, fs);
    if (!appended) {
        FUZZ_CHECK(fs.files() == before);
        return 0;
    }
    FUZZ_CHECK(old);
    FUZZ_CHECK(fs.files().size() == 1);
    FUZZ_CHECK(*appended == (std::vector<std::uint32_t>{count, count + 1, count + 2}));
    references.resize(std::min<std::size_t>(count, 64));
    const auto kept = readTexts(path, references, fs);
    FUZZ_CHECK(kept && std::equal(kept->begin(), kept->end(), old->begin()));
    const auto added = readTexts(path, *appended, fs);
    FUZZ_CHECK(added && *added == texts);
    return 0;
}
