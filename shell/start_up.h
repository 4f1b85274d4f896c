#pragma once

#include "shell/program_preferences.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class FrmMain;
class FrmSplash;
class Platform;
class Ui;

// Assembles the program and runs its start-up as one list of named steps (start()): the
// preferences, the start-up window on the screen, the sound names, the main window's load (the
// game folder, the tray icon, the warning, the start sound, the code tables, the portraits),
// the sound menu's check mark, the screen limits, the background, the launcher buttons, and the
// hand-over to the main window. The start-up window's first paint counts the start. The main
// window is built once the start-up window is on the screen, so the player sees the program
// coming at once. The steps go on from the event loop: a step that waits for the first paint
// ends on it or on a timer, and finished() tells how the start-up ended.
class StartUp final : public QObject {
    Q_OBJECT
public:
    // programFolder holds bg2items.tv, bg2spells.tv, the sounds and the pictures;
    // preferencesFolder holds quendar.cfg, and without one nothing is stored.
    StartUp(Ui& ui, Platform& platform, std::filesystem::path programFolder,
            std::optional<std::filesystem::path> preferencesFolder = std::nullopt);
    ~StartUp() override;

    // Called once: runs the steps up to the first wait and returns; the event loop runs the
    // rest. finished() is emitted once, when the last step has run or a step ended the program.
    void start();

    // Built on first use: by the steps once the start-up window has been painted, or earlier by a
    // caller that needs it before.
    FrmMain& window();
    // Called once the main window has been built, before any message of the start-up.
    void onWindowBuilt(std::function<void(FrmMain&)> built) { windowBuilt_ = std::move(built); }
    FrmSplash& splash() { return *frmSplash_; }
    ProgramPreferences& preferences() { return preferences_; }

signals:
    // started: the main window has been handed over; false: the program must end at once.
    void finished(bool started);

private:
    // One named step of the start-up sequence: either it runs (false: the program ends), or it
    // waits for the start-up window's first paint, at most paintWaitMs.
    struct Step {
        const char* name;
        std::function<bool()> run;
        int paintWaitMs = 0;
    };
    std::vector<Step> steps();
    // Runs the steps from the next one until a step waits or the last has run.
    void runSteps();
    // The start-up window's first paint, the start counted: a waiting step is over.
    void counted();
    // The main window's load step; false when the program must end.
    bool load();
    // The start-up window gives way to the main window, once the start-up has run.
    void handOver();

    Ui& ui_;
    Platform& platform_;
    std::filesystem::path programFolder_;
    ProgramPreferences preferences_;
    std::unique_ptr<FrmSplash> frmSplash_;
    std::unique_ptr<FrmMain> window_;
    std::function<void(FrmMain&)> windowBuilt_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    // Runs while a step waits for the first paint; its end lets the steps go on without it.
    QTimer paintWait_;
    bool started_ = false;
    bool counted_ = false;
};

} // namespace tavrin
