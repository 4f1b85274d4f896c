#pragma once

#include "shell/frm_main.h"
#include "shell/start_up.h"
#include "tests/editor/editor_fixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::testing {

// The main window started as the program starts it, on the form fixture's game folder, with
// the build's program folder (or another one); its buttons driven as a player drives them.
class WindowTest : public FormTest {
protected:
    WindowTest();
    ~WindowTest() override;

    // The start-up, its warning answered; the window shown and active.
    void startWindow(const std::filesystem::path& programFolder = binFolder());
    // The window built, its start-up not run yet.
    void buildWindow(Ui& ui, const std::filesystem::path& programFolder = binFolder());
    // The window and its start-up gone.
    void endWindow();

    // Through the open button, the dialog answered with the file.
    void openThroughButton(const std::filesystem::path& file);
    // The same, answering Yes when the form's unsaved work makes the open ask first.
    void openDiscardingEdits(const std::filesystem::path& file);
    // Through the save button: a character file saves on the release, a creature file through
    // "Save CRE File As..." of its pop-up menu. The dialog is answered with the target.
    void saveThroughButton(const std::filesystem::path& target, bool characterFile);
    void chooseFromSaveMenu(const char* actionName);
    void releaseOnSaveButton(Qt::MouseButton button);

    QWidget& root() const override { return *window_; }

    // Where quendar.cfg is; without a folder the start-up stores nothing.
    std::optional<std::filesystem::path> preferencesFolder_;
    // The start-up that assembled the window, and its window.
    std::unique_ptr<StartUp> startUp_;
    FrmMain* window_ = nullptr;
};

// Waits (at most 10 s) until the window's search for installed games has ended, so that the
// "Game" menu lists what it found; false when it did not end.
bool gamesFound(FrmMain& window);

// Starts the start-up and waits for its end: what finished() said, nullopt when it did not end.
std::optional<bool> runStartUp(StartUp& startUp);

} // namespace tavrin::testing
