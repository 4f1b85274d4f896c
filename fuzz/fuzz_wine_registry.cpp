// The Wine registry reader over any text: never a crash; a value found is one of the key's;
// the file read as a stream, both names in one pass, finds what the whole text gives.

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_system.h"

#if __has_include("platform/wine_registry.h")
#include "platform/wine_registry.h"
#else
#include "shell/wine_registry.h"
#endif

#include <array>
#include <cstdint>
#include <string_view>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::array names = {
        std::string_view("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\BG2Main.exe"),
        std::string_view("a")};
    fuzz::MemoryFileSystem fs;
    fs.put("/system.reg", std::string(text));
    const auto streamed = findRegistryKeys(fs, "/system.reg", names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        const auto key = findRegistryKey(text, name);
        FUZZ_CHECK(streamed[i].has_value() == key.has_value());
        if (key)
            FUZZ_CHECK(QueryRegValue(*streamed[i], "Path") == QueryRegValue(*key, "Path"));
        if (!key)
            continue;
        const auto path = QueryRegValue(*key, "Path");
        bool listed = !path;
        for (const RegistryKey::Value& value : key->values)
            listed = listed || value.text == path;
        FUZZ_CHECK(listed);
    }
    return 0;
}
