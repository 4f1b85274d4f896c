#pragma once

#include "model/file_system.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// One key of a Wine registry file (system.reg holds HKEY_LOCAL_MACHINE), its values decoded.
struct RegistryKey {
    struct Value {
        std::string name;                // "" for the key's default value
        std::optional<std::string> text; // UTF-8; null for a value that is not a string
    };
    std::vector<Value> values;
};

// The key of this name (as "Software\Microsoft\..."; compared without regard to case) in the
// text of a Wine registry file, or nullopt when the text has no such key.
std::optional<RegistryKey> findRegistryKey(std::string_view registryText, std::string_view keyName);

// The keys of these names in a Wine registry file, in one pass over it as a stream: only the
// lines of the keys looked for are decoded. nullopt for a key the file does not have, and for
// all of them when the file cannot be read.
std::vector<std::optional<RegistryKey>>
findRegistryKeys(FileSystem& fs, const std::filesystem::path& registryFile,
                 std::span<const std::string_view> keyNames);

// The text of the key's value of this name (compared without regard to case), or nullopt when
// the key has no such value or it holds no string.
std::optional<std::string> QueryRegValue(const RegistryKey& key, std::string_view valueName);

} // namespace tavrin
