#pragma once

#include "model/character_record.h"
#include "model/dialog_tlk.h"
#include "model/file_error.h"
#include "model/file_system.h"
#include "model/text_codec.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// Stored as a creature's long name when it is renamed to an empty name.
inline constexpr std::string_view EmptyNamePlaceholder = "www.tavrin.example";

// The two facts of the form the writer needs beside the record.
struct SaveFacts {
    bool rangerClassChosen = false; // "Ranger" or "Cleric/Ranger" is the chosen class entry
    bool femaleChosen = false;      // "Female" is the chosen gender entry
};

struct SaveRequest {
    std::filesystem::path currentFile; // the open file
    std::filesystem::path target;      // the chosen path (may be the same file)
    FileKind kind = FileKind::Creature;
    CharacterRecord record; // already captured from the form (PreviousName set)
    SaveFacts facts;
    std::filesystem::path tlkPath;
    TextEncoding encoding = TextEncoding::Windows1252; // of the names, in the file and the table
    std::filesystem::path dialogFTlkPath{}; // the table beside tlkPath kept in step; empty: none
};

// Lets the window act between the steps of a save.
struct SaveSteps {
    std::function<void()> beforeTlkAppend; // the window shows "Updating DIALOG.TLK"
    std::function<void(const std::string& errorText)> tlkAppendFailed; // shows the error box
};

inline constexpr std::string_view kSaveErrorText = "File Save Error...try again.";

enum class SaveFailure { FileSaveError };

// Saves the record into target, a patched copy of currentFile, replacing target in one step.
// A renamed creature gets its two names appended to the table (and to dialogFTlkPath) first; a
// failed append stops the save. A failure leaves target and the tables as they were.
// A character's name is cut to its field on whole characters; callers refuse a longer one first.
// Returns the record as saved (name references updated, name cut to what was stored, sections
// at the places the saved file gives them).
std::expected<CharacterRecord, SaveFailure> saveCharacterFile(const SaveRequest& request,
                                                              DialogTlk& tlk,
                                                              const SaveSteps& steps,
                                                              FileSystem& fs = realFileSystem());

} // namespace tavrin
