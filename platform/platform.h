#pragma once

#include "model/copy_folder.h"
#include "model/screen_limits.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin {

class Ui;

// Where the game is, as GetGamePath found it, and what it has to tell the user.
struct GamePathLookup {
    std::filesystem::path GameDirectory; // always an existing folder or the fallback
    std::optional<std::string> message;  // shown with OK, no icon, the application title
    bool mustExit = false;               // "Error closing key.": the program ends at once
};

// Everything that reaches outside the process, so tests can script it and each platform
// can supply its own.
class Platform {
public:
    virtual ~Platform() = default;

    virtual GamePathLookup gamePath() = 0;
    // Plays a sound file to its end; silent when there is no audio output.
    virtual void playSound(const std::filesystem::path& file) = 0;

    // --- The desktop: documents, web addresses, the screen ---
    // Opens the document with the desktop's own handler for its kind, never through a command
    // line; false when it cannot be opened (a missing file included).
    virtual bool openDocument(const std::filesystem::path& file) = 0;
    // Hands the web address to the desktop's browser; false when none took it.
    virtual bool openWebAddress(const std::string& address) = 0;
    // The primary screen's size and its work area's height, in twips.
    virtual ScreenArea screenArea() = 0;
    // ---- Starting programs and copying files (launcher, backup) ----

    // Starts the program file, with no arguments, in the working folder; false when it cannot
    // be started (no such file, not a program). The path is handed over as one argument and
    // never read by a shell. A Windows program (".exe") runs through Wine where Wine is.
    virtual bool startProgram(const std::filesystem::path& program,
                              const std::filesystem::path& workingFolder) = 0;
    // Copies the source folder's own files into the destination folder as the system's copy
    // service does: its questions through `ui`, a progress window for a long copy and its own
    // error messages.
    virtual CopyOutcome copyFiles(const CopyRequest& request, Ui& ui) = 0;
};

} // namespace tavrin
