// An item or spell of any bytes, listed by a KEY: it is read, or refused, and named through a
// string table of three texts; a name is one of them or empty. fuzz_itm and fuzz_spl differ
// only in the kind.

#pragma once

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"
#include "model/game_catalog.h"
#include "model/resource_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::fuzz {

inline bool isATextOrEmpty(const std::string& text, const std::vector<std::string>& texts) {
    return text.empty() || std::ranges::find(texts, text) != texts.end();
}

// `parse` reads the bytes alone, `lookUp` names them through the catalog.
template <class Parse, class LookUp>
int fuzzGameEntry(const std::uint8_t* data, std::size_t size, std::string_view signature,
                  std::uint16_t resourceType, Parse parse, LookUp lookUp) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse(bytes);
    FUZZ_CHECK(parsed.has_value() == (size >= 0x58 && bytes.starts_with(signature)));

    MemoryFileSystem fs;
    const std::vector<std::string> texts = {"Zero", "One", "Two"};
    fs.put("/mem/dialog.tlk", makeTlk(texts));
    const std::vector<MadeResource> held = {{"FUZZ", resourceType, bytes}};
    const std::vector<MadeKeyBif> key = {{"a.bif", 0, held}};
    fs.put("/mem/a.bif", makeBiff(held));
    fs.put("/mem/chitin.key", makeKey(key));
    GameCatalog catalog(ResourceIndex::load("/mem", fs), "/mem/dialog.tlk",
                        TextEncoding::Windows1252, fs);
    const auto entries = lookUp(catalog, std::vector<std::string>{"FUZZ"});
    FUZZ_CHECK(entries[0].has_value() == parsed.has_value());
    if (entries[0]) {
        FUZZ_CHECK(isATextOrEmpty(entries[0]->name, texts));
        FUZZ_CHECK(isATextOrEmpty(entries[0]->description, texts));
        FUZZ_CHECK(entries[0]->icon.size() <= 8);
    }
    return 0;
}

} // namespace tavrin::fuzz
