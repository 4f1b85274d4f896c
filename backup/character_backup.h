#pragma once

#include <QDateTime>

#include <filesystem>
#include <functional>

namespace tavrin {

class Platform;
class Ui;

// What the backup and restore buttons work with. `clickSound` plays the click (PlayWave with
// the ClickSound role).
struct BackupServices {
    Ui& ui;
    Platform& platform;
    std::function<void()> clickSound;
};

// The backup button: copies the game's Characters folder into CharactersBACKUP.
void BackupCharacters(const BackupServices& services, const std::filesystem::path& GameDirectory);

// The restore button: copies CharactersBACKUP back into Characters, first keeping each file it
// replaces in CharactersBACKUP/replaced-<now>.
void RestoreCharacters(const BackupServices& services, const std::filesystem::path& GameDirectory,
                       const QDateTime& now = QDateTime::currentDateTime());

} // namespace tavrin
