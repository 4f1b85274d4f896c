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

// The facts a save takes from the codes of class and gender.
bool isRangerClass(int classCode); // Ranger (12) and Cleric/Ranger (18)
inline constexpr int kFemaleGender = 2;

struct SaveRequest {
    std::filesystem::path currentFile; // the open file
    std::filesystem::path target;      // the chosen path (may be the same file)
    FileKind kind = FileKind::Creature;
    CharacterRecord record; // already captured from the form (PreviousName set)
    std::filesystem::path tlkPath;
    TextEncoding encoding = TextEncoding::Windows1252; // of the names, in the file and the table
    std::filesystem::path dialogFTlkPath{}; // the table beside tlkPath kept in step; empty: none
};

// The record as read, made what the window's capture gives back when nothing was edited:
// PreviousName is the name, a character's name is cut at its first zero and trimmed, and the
// portrait references are the names read. tavrin-cli and the tools save from it.
void prepareForSaving(CharacterRecord& record, FileKind kind);

// Lets the window act between the steps of a save.
struct SaveSteps {
    std::function<void()> beforeTlkAppend; // the window shows "Updating DIALOG.TLK"
    std::function<void(const std::string& errorText)> tlkAppendFailed; // shows the error box
};

inline constexpr std::string_view kSaveErrorText = "File Save Error...try again.";

// Why a save failed. The window shows kSaveErrorText with its reason on a second line.
using SaveFailure = FileFailure;
// A save refused for a reason of its own, not the system's.
enum class SaveRefusal {
    NamesDoNotFit = 1, // the table has no references left that a creature's fields hold
    TableIsTheTarget,  // the creature file would be the string table the names go to
    SectionsChanged,   // the file no longer holds the sections that were read
    NameTableRefused,  // the string table refused the names (its own box said why)
};
std::error_code make_error_code(SaveRefusal refusal);

// Saves the record into target, a patched copy of currentFile, replacing target in one step.
// Only what the record changes is written, each field compared with the open file's bytes:
// - a number field whose value differs; a portrait whose name differs;
// - a character's name when it differs, zero-filled to its 32 bytes, and then -1 in both name
//   references; a renamed creature gets its two names appended to the table (and to
//   dialogFTlkPath) first, and a failed append stops the save;
// - a changed gender also at the sex byte, and in a character file the 13 character sounds;
// - the racial enemy 0 when a ranger class becomes another.
// A failure leaves target and the tables as they were. A character's name is cut to its field
// on whole characters; callers refuse a longer one first.
// Edited sections are laid out again (creature_sections.h); unedited ones are copied.
// Returns the record as saved (name references updated, name cut to what was stored, sections
// at the places the saved file gives them).
std::expected<CharacterRecord, SaveFailure> saveCharacterFile(const SaveRequest& request,
                                                              DialogTlk& tlk,
                                                              const SaveSteps& steps,
                                                              FileSystem& fs = realFileSystem());

} // namespace tavrin
