#pragma once

#include "model/character_record.h"
#include "model/ee_install.h"
#include "model/text_codec.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tavrin {

// Where one game's files are, each name found without regard to case.
struct GameFiles {
    std::filesystem::path characters; // the open and save dialogs start here; backed up, restored
    std::vector<std::filesystem::path> characterPortraits; // a character file's, in lookup order
    std::vector<std::filesystem::path> creaturePortraits;  // a creature file's, in lookup order
    std::filesystem::path dialogTlk;                       // the string table
    std::optional<std::filesystem::path> dialogFTlk;       // the one beside it, when present
    TextEncoding encoding = TextEncoding::Windows1252;     // of the names
    std::filesystem::path resources; // holds chitin.key, its BIFF files and override

    const std::vector<std::filesystem::path>& portraitFolders(FileKind kind) const {
        return kind == FileKind::Character ? characterPortraits : creaturePortraits;
    }
};

// The classic game in its folder: Characters, Portraits for a character file and Override for a
// creature file, Dialog.tlk and dialogF.tlk; Windows-1252.
GameFiles classicGameFiles(const std::filesystem::path& gameDirectory);

// An Enhanced Edition game: the profile's characters, portraits in the profile's portraits, then
// the install's portraits and override; lang/<language>/dialog.tlk and dialogF.tlk; UTF-8.
GameFiles eeGameFiles(const EeInstall& install);

// The portrait file (such as "MINSCS.bmp") in the first of the folders that holds it.
std::optional<std::filesystem::path> findPortrait(const std::vector<std::filesystem::path>& folders,
                                                  const std::filesystem::path& fileName);

// The first of the folders that exists, else the first of them (empty when there is none).
std::filesystem::path firstExistingFolder(const std::vector<std::filesystem::path>& folders);

} // namespace tavrin
