#pragma once

#include "shell/program_preferences.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace tavrin {

class FrmMain;
class FrmSplash;
class Platform;
class Ui;

// Assembles the program and runs its start-up in order: the start-up window, the preferences,
// the sounds (whose first touch of the menu runs the main window's load: the game folder, the
// tray icon, the warning, the start sound, the code tables, the portraits), the screen limits,
// the background, the launcher buttons, and the hand-over to the main window. The start-up
// window's first paint counts the start.
class StartUp {
public:
    // programFolder holds bg2items.tv, bg2spells.tv, the sounds and the pictures;
    // preferencesFolder holds quendar.cfg, and without one nothing is stored.
    StartUp(Ui& ui, Platform& platform, std::filesystem::path programFolder,
            std::optional<std::filesystem::path> preferencesFolder = std::nullopt);
    ~StartUp();

    // Run once. False when the program must end at once.
    bool run();

    FrmMain& window() { return *window_; }
    FrmSplash& splash() { return *frmSplash_; }
    ProgramPreferences& preferences() { return preferences_; }

private:
    // The main window's load step; false when the program must end.
    bool load();
    // The start-up window gives way to the main window, once the start-up has run.
    void handOver();
    void waitForFirstPaint();

    Ui& ui_;
    Platform& platform_;
    ProgramPreferences preferences_;
    std::unique_ptr<FrmSplash> frmSplash_;
    std::unique_ptr<FrmMain> window_;
    bool loaded_ = false;
    bool started_ = false;
    bool counted_ = false;
};

} // namespace tavrin
