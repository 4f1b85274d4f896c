#pragma once

#include "cli/command_line.h"
#include "model/game_files.h"

#include <expected>
#include <span>
#include <string>

namespace tavrin::cli {

// Each command takes the words after its name and returns the exit status.
int showCommand(std::span<const std::string> words);
int setCommand(std::span<const std::string> words);
int exportRvhCommand(std::span<const std::string> words);
int tlkCommand(std::span<const std::string> words);
int backupCommand(std::span<const std::string> words);
int restoreCommand(std::span<const std::string> words);

// The game of --game and --profile, else of the game directory; the error is the exit status
// (its message already told).
std::expected<GameFiles, int> gameFilesFor(const Arguments& arguments);

} // namespace tavrin::cli
