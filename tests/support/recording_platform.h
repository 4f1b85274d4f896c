#pragma once

#include "shell/platform.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::testing {

// The Platform seam for tests of the shell's parts: records every sound, document and web
// address it is asked for; the screen is whatever the test sets.
class RecordingPlatform final : public Platform {
public:
    std::vector<std::filesystem::path> played;
    std::vector<std::filesystem::path> documents;
    std::vector<std::string> webAddresses;
    bool documentsOpen = true;              // false: the desktop has no handler for any document
    ScreenArea screen{28800, 16200, 15480}; // 1920 x 1080, a 48-pixel panel at the bottom

    GamePathLookup gamePath() override { return {}; }
    void playSound(const std::filesystem::path& file) override { played.push_back(file); }
    bool openDocument(const std::filesystem::path& file) override {
        documents.push_back(file);
        return documentsOpen && std::filesystem::is_regular_file(file);
    }
    bool openWebAddress(const std::string& address) override {
        webAddresses.push_back(address);
        return true;
    }
    ScreenArea screenArea() override { return screen; }

    // The names of the sounds played, without their folder.
    std::vector<std::string> soundNames() const {
        std::vector<std::string> names;
        for (const auto& file : played)
            names.push_back(file.filename().string());
        return names;
    }
};

} // namespace tavrin::testing
