#pragma once

#include "cli/command_line.h"
#include "model/text_codec.h"

#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace tavrin::cli {

// The string tables of the game and the encoding of its names.
struct GameTexts {
    std::filesystem::path tlkPath;
    TextEncoding encoding = TextEncoding::Windows1252;
    std::filesystem::path dialogFTlkPath; // empty when the game has none
};

// The game folder given (an Enhanced Edition install when it holds chitin.key and engine.lua),
// else the game directory; the error is the exit status.
std::expected<GameTexts, int> gameTextsFor(const Arguments& arguments);

// Each command takes the words after its name and returns the exit status.
int showCommand(std::span<const std::string> words);
int setCommand(std::span<const std::string> words);
int exportRvhCommand(std::span<const std::string> words);
int tlkCommand(std::span<const std::string> words);

// Saved games (command_saves.cpp).
int savesCommand(std::span<const std::string> words);
int exportChrCommand(std::span<const std::string> words);
// True when the words name a character of a saved game (--member N or --npc N).
bool namesCharacterOfSave(std::span<const std::string> words);
int showMemberCommand(std::span<const std::string> words);
int setMemberCommand(std::span<const std::string> words);

} // namespace tavrin::cli
