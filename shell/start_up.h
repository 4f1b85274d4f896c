#pragma once

#include "platform/sound.h"

#include <filesystem>
#include <memory>

namespace tavrin {

class FrmMain;
class Platform;
class Ui;

// Assembles the program: the sounds and the main window, then the start-up sequence in its
// order (the game folder, the warning, the start sound, the code tables, the portraits).
class StartUp {
public:
    // programFolder holds bg2items.tv, bg2spells.tv and the sounds.
    StartUp(Ui& ui, Platform& platform, std::filesystem::path programFolder);
    ~StartUp();

    // Run once before the window is shown. False when the program must end at once.
    bool run();

    FrmMain& window() { return *window_; }

private:
    Ui& ui_;
    Platform& platform_;
    ProgramSounds sounds_;
    std::unique_ptr<FrmMain> window_;
};

} // namespace tavrin
