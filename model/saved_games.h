#pragma once

// The saved games of a game: finding them, reading a character of one into a record, writing
// an edited one back with a copy of the earlier BALDUR.gam kept, putting such a copy back, and
// exporting a character as a character file.

#include "model/character_record.h"
#include "model/character_writer.h"
#include "model/dialog_tlk.h"
#include "model/file_system.h"
#include "model/saved_game.h"
#include "model/text_codec.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

inline constexpr std::string_view kSavedGameFileName = "BALDUR.gam";

// One saved game found.
struct SaveEntry {
    std::filesystem::path folder;   // the save's folder
    std::filesystem::path gam;      // its BALDUR.gam
    std::string name;               // the folder's name without its number
    std::string kind;               // the folder it lies in: "save", "mpsave", ...
    std::int64_t time = 0;          // BALDUR.gam's modification time, seconds since 1970 (UTC)
    std::vector<std::string> party; // the party members' names, UTF-8
    std::string error;              // why the party could not be read; empty when it could
};

// The save folders of the classic game: its `save` and `mpsave`, found without regard to case.
std::vector<std::filesystem::path> classicSaveFolders(const std::filesystem::path& gameDirectory);
// The save folders of an Enhanced Edition profile: `save`, `mpsave` and every other folder of
// the profile whose name ends in "save" (the Black Pits keep theirs so).
std::vector<std::filesystem::path> profileSaveFolders(const std::filesystem::path& profile);

// Every save in the folders (a folder that holds a BALDUR.gam), newest first.
std::vector<SaveEntry> listSaves(const std::vector<std::filesystem::path>& saveFolders,
                                 TextEncoding encoding, FileSystem& fs = realFileSystem());

// A character's name as the game shows it: the record's name, else its creature's resource
// name without the leading "*".
std::string characterLabel(const GamCharacter& character, TextEncoding encoding);

// "2026-12-25 13:24:32" (UTC) of a time in seconds since 1970.
std::string timeText(std::int64_t seconds);

std::expected<SavedGame, GamError> readSavedGame(const std::filesystem::path& gam,
                                                 FileSystem& fs = realFileSystem());

// A character of a saved game in the form of a creature file's record. A party member's Gold
// is the party's gold; `creatureGold` keeps the creature's own.
struct MemberRecord {
    CharacterRecord record;
    std::int32_t creatureGold = 0;
};
std::expected<MemberRecord, GamError> readMember(const SavedGame& game,
                                                 const GamCharacter& character,
                                                 const std::filesystem::path& tlkPath,
                                                 DialogTlk& tlk, TextEncoding encoding,
                                                 FileSystem& fs = realFileSystem());

// The folder the copies of earlier BALDUR.gam files are kept in: dataHome/tavrin/save-backups.
std::filesystem::path saveBackupsFolder(const std::filesystem::path& dataHome);

struct MemberSave {
    std::filesystem::path gam;
    const SavedGame* asRead = nullptr; // the file as it was opened
    bool inParty = false;
    std::size_t index = 0;
    CharacterRecord record; // captured from the form; a party member's Gold is the party's
    std::int32_t creatureGold = 0;
    std::filesystem::path tlkPath;
    std::filesystem::path dialogFTlkPath{};
    TextEncoding encoding = TextEncoding::Windows1252;
    // Where to keep a copy of BALDUR.gam before it is changed; empty: none is kept.
    std::filesystem::path backupsFolder{};
    std::int64_t now = 0; // names the copy's folder
};

struct MemberSaved {
    SavedGame game;               // the file as written
    MemberRecord member;          // the character as saved
    std::filesystem::path backup; // the copy kept of the earlier BALDUR.gam; empty: none
};

// Writes the character back. Refused with nothing written when BALDUR.gam is no longer the
// file that was opened, or the character was renamed.
std::expected<MemberSaved, GamError> saveMember(const MemberSave& request, DialogTlk& tlk,
                                                const SaveSteps& steps,
                                                FileSystem& fs = realFileSystem());

// Keeps a copy of BALDUR.gam in backupsFolder/<save folder>/<time>/, beside a note of the save
// folder it came from. Returns the copy's folder.
std::expected<std::filesystem::path, GamError>
keepSaveBackup(const std::filesystem::path& gam, std::string_view bytes,
               const std::filesystem::path& backupsFolder, std::int64_t now,
               FileSystem& fs = realFileSystem());

// The save folder a kept copy came from, read from the note beside it.
std::expected<std::filesystem::path, GamError> backupOrigin(const std::filesystem::path& backupGam,
                                                            FileSystem& fs = realFileSystem());

// Puts a kept copy back over its save's BALDUR.gam, keeping the one it replaces first (returned).
std::expected<std::filesystem::path, GamError>
restoreSaveBackup(const std::filesystem::path& backupGam,
                  const std::filesystem::path& backupsFolder, std::int64_t now,
                  FileSystem& fs = realFileSystem());

// Writes the character as a character file (CHR V2.0) to `out`, replacing it in one step.
std::expected<void, GamError> exportCharacterFile(const SavedGame& game,
                                                  const GamCharacter& character,
                                                  const std::filesystem::path& out,
                                                  FileSystem& fs = realFileSystem());

} // namespace tavrin
