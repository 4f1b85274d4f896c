#pragma once

#include "platform/platform.h"

#include <QString>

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
    // ---- Starting programs and copying files ----

    bool startProgram(const std::filesystem::path& program,
                      const std::filesystem::path& workingFolder) override;
    CopyOutcome copyFiles(const CopyRequest& request, Ui& ui) override;

    // The Wine that starts Windows programs; by default "wine" as found on the PATH.
    void setWine(const QString& program) { wine_ = program; }

private:
    QString wine_;
};

} // namespace tavrin
