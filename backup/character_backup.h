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

// The backup button: copies the game's characters folder into CharactersBACKUP beside it,
// first keeping each file it replaces in CharactersBACKUP/previous-<now>.
void BackupCharacters(const BackupServices& services, const std::filesystem::path& characters,
                      const QDateTime& now = QDateTime::currentDateTime());

// The restore button: copies CharactersBACKUP back into the characters folder, first keeping
// each file it replaces in CharactersBACKUP/replaced-<now>.
void RestoreCharacters(const BackupServices& services, const std::filesystem::path& characters,
                       const QDateTime& now = QDateTime::currentDateTime());

} // namespace tavrin
