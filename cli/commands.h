#pragma once

#include <span>
#include <string>

namespace tavrin::cli {

// Each command takes the words after its name and returns the exit status.
int showCommand(std::span<const std::string> words);
int setCommand(std::span<const std::string> words);
int exportRvhCommand(std::span<const std::string> words);
int tlkCommand(std::span<const std::string> words);

} // namespace tavrin::cli
