#pragma once

#include "tests/model/builders.h"

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::testing {

// A temporary home, HOME set to it and XDG_DATA_HOME unset while it lives, holding a Steam
// library with Baldur's Gate II: Enhanced Edition (its German string table holding "Jaheira")
// and the game's profile with characters, portraits and a baldur.lua choosing German.
class MadeEeGame {
public:
    MadeEeGame();
    ~MadeEeGame();
    MadeEeGame(const MadeEeGame&) = delete;
    MadeEeGame& operator=(const MadeEeGame&) = delete;

    static constexpr const char* kEngineName = "Baldur's Gate II - Enhanced Edition";
    // How the "Game" menu names it.
    static constexpr const char* kCaption =
        "Baldur's Gate II - Enhanced Edition (~/.local/share/Steam/steamapps/common/"
        "Baldur's Gate II Enhanced Edition)";

    TempDir dir;
    std::filesystem::path home = dir / "home";
    std::filesystem::path steam = home / ".local/share/Steam";
    std::filesystem::path install = steam / "steamapps/common/Baldur's Gate II Enhanced Edition";
    std::filesystem::path profile = home / ".local/share" / kEngineName;
    std::filesystem::path characters = profile / "characters";
    std::filesystem::path dialogTlk = install / "lang/de_DE/dialog.tlk";

    // Another install, as GOG lays it out: its game in the "game" folder.
    std::filesystem::path makeGogInstall();

private:
    std::optional<QByteArray> oldHome_;
    std::optional<QByteArray> oldDataHome_;
};

} // namespace tavrin::testing
