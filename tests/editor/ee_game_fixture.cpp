/*
 * Builds a made Enhanced Edition install and profile under a temporary home, and points the
 * process's environment there until the object is destroyed.
 */
#include "tests/editor/ee_game_fixture.h"

#include <QtGlobal>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Keeps unset apart from set but empty, which qgetenv alone returns alike, so that restore can
// unset the variable again.
std::optional<QByteArray> environment(const char* name) {
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void restore(const char* name, const std::optional<QByteArray>& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

void makeInstallIn(const fs::path& folder) {
    fs::create_directories(folder / "lang/de_DE");
    writeFile(folder / "chitin.key", "KEY V1  ");
    writeFile(folder / "engine.lua",
              "engine_name = \"" + std::string(MadeEeGame::kEngineName) + "\"\n");
    writeFile(folder / "lang/de_DE/dialog.tlk", TlkBuilder().text("Jaheira").bytes());
}

} // namespace

MadeEeGame::MadeEeGame()
    : oldHome_(environment("HOME")), oldDataHome_(environment("XDG_DATA_HOME")) {
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    // Without this variable the data folder falls back to .local/share under HOME, where the
    // profile is made.
    qunsetenv("XDG_DATA_HOME");
    fs::create_directories(steam / "steamapps");
    writeFile(steam / "steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string() +
                  "\"\n\t}\n}\n");
    makeInstallIn(install);
    fs::create_directories(characters);
    fs::create_directories(profile / "portraits");
    writeFile(profile / "baldur.lua", "SetPrivateProfileString('Language','Text','de_DE')\n");
}

MadeEeGame::~MadeEeGame() {
    restore("HOME", oldHome_);
    restore("XDG_DATA_HOME", oldDataHome_);
}

fs::path MadeEeGame::makeGogInstall() {
    const fs::path gog = dir / "elsewhere/Baldur's Gate 2 Enhanced Edition";
    // The folder returned is the one above "game", which holds the chitin.key.
    makeInstallIn(gog / "game");
    return gog;
}

} // namespace tavrin::testing
