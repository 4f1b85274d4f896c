#pragma once

#include "cli/command_line.h"
#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/text_codec.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin::cli {

// Each command takes the words after its name and returns the exit status.
int showCommand(std::span<const std::string> words);
int setCommand(std::span<const std::string> words);
int exportRvhCommand(std::span<const std::string> words);
int tlkCommand(std::span<const std::string> words);
// Commands on the creature's sections (cli/command_sections.cpp).
int addItemCommand(std::span<const std::string> words);
int removeItemCommand(std::span<const std::string> words);
int addSpellCommand(std::span<const std::string> words);
int removeSpellCommand(std::span<const std::string> words);
// The game's own items and spells (cli/command_resources.cpp).
int itemsCommand(std::span<const std::string> words);
int spellsCommand(std::span<const std::string> words);
// The window's Backup and Restore (cli/command_backup.cpp).
int backupCommand(std::span<const std::string> words);
int restoreCommand(std::span<const std::string> words);

// What the commands share.
// A message box's text on standard error; the carriage return that parts its lines ends a line.
void tell(std::string_view text);
// Tells the text; returns the failure status.
int failed(std::string_view text);

// The string tables of the game and the encoding of its names.
struct GameTexts {
    std::filesystem::path tlkPath;
    TextEncoding encoding = TextEncoding::Windows1252;
    std::filesystem::path dialogFTlkPath; // empty when the game has none
    std::filesystem::path gameFolder;     // holds chitin.key and override
    std::filesystem::path characters;     // backed up and restored
};
// The game folder given (an Enhanced Edition install when it holds chitin.key and engine.lua),
// else the game directory; the error is the exit status.
std::expected<GameTexts, int> gameTextsFor(const Arguments& arguments);
// Reads the file; a failed name lookup is told and leaves the name empty.
std::expected<OpenedFile, int> openFile(const std::filesystem::path& file, const GameTexts& texts);

// The values that differ between two files (cli/command_diff.cpp): status 0 when none, 1 when
// some do.
int diffCommand(std::span<const std::string> words);

// Saved games (command_saves.cpp).
// A character of a saved game: --member N (a party member) or --npc N (one outside the party).
struct SaveChoice {
    bool inParty = true;
    std::size_t index = 0; // N - 1
};
// The choice the option and its number name; nullopt for another option or a number that is
// not 1 or more.
std::optional<SaveChoice> saveChoice(std::string_view option, std::string_view number);
// The chosen character of the saved game GAM as a creature; a failure (a damaged file, no such
// character) is told.
std::expected<OpenedFile, int> openCharacterOfSave(const std::filesystem::path& gam,
                                                   SaveChoice choice, const GameTexts& texts);
int savesCommand(std::span<const std::string> words);
int exportChrCommand(std::span<const std::string> words);
// True when the words name a character of a saved game (--member N or --npc N).
bool namesCharacterOfSave(std::span<const std::string> words);
int showMemberCommand(std::span<const std::string> words);
int setMemberCommand(std::span<const std::string> words);

} // namespace tavrin::cli
