// The Wine registry reader over any text: never a crash; a value found is one of the key's.

#include "fuzz/fuzz_check.h"

#if __has_include("platform/wine_registry.h")
#include "platform/wine_registry.h"
#else
#include "shell/wine_registry.h"
#endif

#include <cstdint>
#include <string_view>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view name :
         {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\BG2Main.exe", "a"}) {
        const auto key = findRegistryKey(text, name);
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
