#pragma once

#include "model/character_record.h"
#include "model/dialog_tlk.h"
#include "model/file_error.h"
#include "model/file_system.h"

#include <expected>
#include <filesystem>
#include <string_view>

namespace tavrin {

// NotRegularFile: a FIFO, a device or a folder, refused without being read; its box is the one
// of FileOpenError, and describeFailure(file, notRegularFileError()) names the file.
enum class OpenFailure {
    NotCharacterFile,
    NotCharacterOrCreatureFile,
    FileOpenError,
    NotRegularFile
};

struct FailureMessage {
    std::string_view text;
    std::string_view title;
};

// The message box the window shows for a failed open.
FailureMessage messageFor(OpenFailure failure);

struct OpenedFile {
    FileKind kind;
    CharacterRecord record;
};

// Reads the whole file. A creature's name comes from tlkPath through tlk: after the call,
// tlk.TlkFailed set means the caller shows tlk.TlkErrorText titled kTlkErrorTitle; the name is
// then empty and the open goes on. A failure changes nothing the caller holds. Names (in the
// character file's header and in the table) are read in `encoding`, which tlk takes on.
std::expected<OpenedFile, OpenFailure>
readCharacterFile(const std::filesystem::path& file, const std::filesystem::path& tlkPath,
                  DialogTlk& tlk, FileSystem& fs = realFileSystem(),
                  TextEncoding encoding = TextEncoding::Windows1252);

} // namespace tavrin
