/*
 * Sorts the words after a command into positional ones and options with their values. Each "--"
 * word is matched to an Option, checked against the list the caller allows, and its value stored
 * in the matching field of Arguments. The first fault ends the parse with nullopt, so no caller
 * sees a half-filled result.
 */
#include "command_line.h"

#include "model/path_text.h"

#include <algorithm>
#include <string_view>

namespace tavrin::cli {
namespace {

std::optional<Option> optionNamed(std::string_view word) {
    if (word == "--game")
        return Option::Game;
    if (word == "--profile")
        return Option::Profile;
    if (word == "--output")
        return Option::Output;
    if (word == "--unchecked")
        return Option::Unchecked;
    return std::nullopt;
}

std::optional<std::filesystem::path>& slotOf(Arguments& arguments, Option option) {
    switch (option) {
    case Option::Game:
        return arguments.game;
    case Option::Profile:
        return arguments.profile;
    case Option::Output:
    case Option::Unchecked:
        break;
    }
    // Unchecked has no path and is handled before parseArguments asks for a slot, so what arrives
    // here is Output.
    return arguments.output;
}

} // namespace

std::optional<Arguments> parseArguments(std::span<const std::string> words,
                                        std::span<const Option> allowed) {
    Arguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!word.starts_with("--")) {
            arguments.positional.push_back(word);
            continue;
        }
        const auto option = optionNamed(word);
        if (!option || std::ranges::find(allowed, *option) == allowed.end())
            return std::nullopt;
        if (*option == Option::Unchecked) {
            if (arguments.unchecked)
                return std::nullopt;
            arguments.unchecked = true;
            continue;
        }
        if (i + 1 == words.size())
            return std::nullopt;
        auto& slot = slotOf(arguments, *option);
        if (slot)
            return std::nullopt;
        // The value is taken unexamined: in "--game --output" the folder is named "--output".
        slot = pathFromUtf8(words[++i]);
    }
    return arguments;
}

} // namespace tavrin::cli
