#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// An Enhanced Edition game keeps a few settings in small Lua files: engine.lua assigns
// engine_name = "...", a profile's baldur.lua calls
// SetPrivateProfileString('Language','Text','de_DE'). These read them as Lua tokens (comments,
// short and long strings, escapes), never running anything; malformed parts are skipped.

// The string last assigned to the variable `name` (`name = "text"`), or nullopt.
std::optional<std::string> lastStringAssigned(std::string_view lua, std::string_view name);

struct ProfileString {
    std::string section;
    std::string key;
    std::string value;
};

// Every SetPrivateProfileString call with three string arguments, in the file's order.
std::vector<ProfileString> profileStrings(std::string_view lua);

} // namespace tavrin
