/*
 * Works out where a game's files are, for a classic folder or an Enhanced Edition install, and
 * picks a portrait or a folder from such lists. Only dialogFTlk is checked to exist; the other
 * paths are filled in unchecked.
 */
#include "model/game_files.h"

#include "model/path_lookup.h"

#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

bool isFile(const fs::path& file) {
    // The error_code overload does not throw: a path that cannot be looked at counts as no file.
    std::error_code error;
    return fs::is_regular_file(file, error);
}

// dialogF.tlk in the folder of the string table, when it is there.
std::optional<fs::path> femaleTableBeside(const fs::path& dialogTlk) {
    fs::path female = findIgnoringCase(dialogTlk.parent_path(), "dialogF.tlk");
    if (!isFile(female))
        return std::nullopt;
    return female;
}

} // namespace

GameFiles classicGameFiles(const fs::path& gameDirectory) {
    GameFiles files;
    files.characters = findIgnoringCase(gameDirectory, "Characters");
    files.characterPortraits = {findIgnoringCase(gameDirectory, "Portraits")};
    files.creaturePortraits = {findIgnoringCase(gameDirectory, "Override")};
    files.dialogTlk = findIgnoringCase(gameDirectory, "Dialog.tlk");
    files.dialogFTlk = femaleTableBeside(files.dialogTlk);
    files.encoding = TextEncoding::Windows1252;
    files.resources = gameDirectory;
    return files;
}

GameFiles eeGameFiles(const EeInstall& install) {
    GameFiles files;
    files.characters = findIgnoringCase(install.profile, "characters");
    // The profile comes first, so the player's own portrait wins over one of the same name in the
    // install.
    files.characterPortraits = {findIgnoringCase(install.profile, "portraits"),
                                findIgnoringCase(install.folder, "portraits"),
                                findIgnoringCase(install.folder, "override")};
    files.creaturePortraits = files.characterPortraits;
    files.dialogTlk =
        findIgnoringCase(install.folder, fs::path("lang") / install.language / "dialog.tlk");
    files.dialogFTlk = femaleTableBeside(files.dialogTlk);
    files.encoding = TextEncoding::Utf8;
    files.resources = install.folder;
    return files;
}

std::optional<fs::path> findPortrait(const std::vector<fs::path>& folders,
                                     const fs::path& fileName) {
    for (const fs::path& folder : folders) {
        // A folder that lacks the file is passed over and the next one tried.
        fs::path file = findIgnoringCase(folder, fileName);
        if (isFile(file))
            return file;
    }
    return std::nullopt;
}

fs::path firstExistingFolder(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (fs::is_directory(folder, error))
            return folder;
    }
    // When none exists the first is returned anyway, so the result must not be taken for an
    // existing folder.
    return folders.empty() ? fs::path() : folders.front();
}

} // namespace tavrin
