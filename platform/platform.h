#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin {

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
};

} // namespace tavrin
