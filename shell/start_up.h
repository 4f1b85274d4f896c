#pragma once

#include "shell/program_preferences.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class FrmMain;
class FrmSplash;
class Platform;
class Ui;

// Assembles the program and runs its start-up as one list of named steps (run()): the
// preferences, the start-up window on the screen, the sound names, the main window's load (the
// game folder, the tray icon, the warning, the start sound, the code tables, the portraits),
// the sound menu's check mark, the screen limits, the background, the launcher buttons, and the
// hand-over to the main window. The start-up window's first paint counts the start. The main
// window is built once the start-up window is on the screen, so the player sees the program
// coming at once.
class StartUp {
public:
    // programFolder holds bg2items.tv, bg2spells.tv, the sounds and the pictures;
    // preferencesFolder holds quendar.cfg, and without one nothing is stored.
    StartUp(Ui& ui, Platform& platform, std::filesystem::path programFolder,
            std::optional<std::filesystem::path> preferencesFolder = std::nullopt);
    ~StartUp();

    // Run once. False when the program must end at once.
    bool run();

    // Built on first use: by run() once the start-up window has been painted, or earlier by a
    // caller that needs it before.
    FrmMain& window();
    // Called once the main window has been built, before any message of the start-up.
    void onWindowBuilt(std::function<void(FrmMain&)> built) { windowBuilt_ = std::move(built); }
    FrmSplash& splash() { return *frmSplash_; }
    ProgramPreferences& preferences() { return preferences_; }

private:
    // One named step of the start-up sequence; false: the program ends.
    struct Step {
        const char* name;
        std::function<bool()> run;
    };
    // The main window's load step; false when the program must end.
    bool load();
    // The start-up window gives way to the main window, once the start-up has run.
    void handOver();
    void waitForFirstPaint(int longestMs);

    Ui& ui_;
    Platform& platform_;
    std::filesystem::path programFolder_;
    ProgramPreferences preferences_;
    std::unique_ptr<FrmSplash> frmSplash_;
    std::unique_ptr<FrmMain> window_;
    std::function<void(FrmMain&)> windowBuilt_;
    bool started_ = false;
    bool counted_ = false;
};

} // namespace tavrin
