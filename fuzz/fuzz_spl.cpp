// A spell of any bytes, listed by a KEY: it is read, or refused, and named through a
// string table of three texts; a name is one of them or empty.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/game_catalog.h"
#include "model/item_spell_resource.h"
#include "model/resource_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace tavrin;

namespace {

bool isATextOrEmpty(const std::string& text, const std::vector<std::string>& texts) {
    return text.empty() || std::ranges::find(texts, text) != texts.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto spell = parseSpell(bytes);
    FUZZ_CHECK(spell.has_value() == (size >= 0x58 && bytes.starts_with("SPL V1  ")));

    fuzz::MemoryFileSystem fs;
    const std::vector<std::string> texts = {"Zero", "One", "Two"};
    fs.put("/mem/dialog.tlk", makeTlk(texts));
    const std::vector<MadeResource> held = {{"FUZZ", kResourceSpl, bytes}};
    const std::vector<MadeKeyBif> key = {{"a.bif", 0, held}};
    fs.put("/mem/a.bif", makeBiff(held));
    fs.put("/mem/chitin.key", makeKey(key));
    GameCatalog catalog(ResourceIndex::load("/mem", fs), "/mem/dialog.tlk",
                        TextEncoding::Windows1252, fs);
    const auto entries = catalog.spells(std::vector<std::string>{"FUZZ"});
    FUZZ_CHECK(entries[0].has_value() == spell.has_value());
    if (entries[0]) {
        FUZZ_CHECK(isATextOrEmpty(entries[0]->name, texts));
        FUZZ_CHECK(isATextOrEmpty(entries[0]->description, texts));
        FUZZ_CHECK(entries[0]->icon.size() <= 8);
    }
    return 0;
}
