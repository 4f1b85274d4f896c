#pragma once

#include "platform/platform.h"

#include <chrono>

namespace tavrin {

// The Platform seam on this machine's services.
class QtPlatform final : public Platform {
public:
    // A sound that has not ended by then is cut short, so a sound can never hang the program.
    static constexpr std::chrono::milliseconds kLongestSound{5000};

    GamePathLookup gamePath() override;
    // Plays the file to its end, taking no user input meanwhile; returns at once when this
    // machine has no audio output.
    void playSound(const std::filesystem::path& file) override;

    // --- The desktop ---
    bool openDocument(const std::filesystem::path& file) override;
    bool openWebAddress(const std::string& address) override;
    ScreenArea screenArea() override;
};

} // namespace tavrin
