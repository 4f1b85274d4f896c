#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrin::cli {

// The exit statuses of tavrin-cli.
inline constexpr int kSucceeded = 0;
inline constexpr int kFailed = 1;    // the message is on standard error, nothing was written
inline constexpr int kMalformed = 2; // the usage text is on standard error

// The words after the command, with the options it takes ("--game DIR", "--profile DIR",
// "--output OUT") taken out wherever they stand.
struct Arguments {
    std::vector<std::string> positional;
    std::optional<std::filesystem::path> game;
    std::optional<std::filesystem::path> profile;
    std::optional<std::filesystem::path> output;
    bool unchecked = false; // "--unchecked", a flag without a value
};

enum class Option { Game, Profile, Output, Unchecked };

// nullopt for an option the command does not take, a repeated one or one without its value.
std::optional<Arguments> parseArguments(std::span<const std::string> words,
                                        std::span<const Option> allowed);

} // namespace tavrin::cli
