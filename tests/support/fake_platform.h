#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::testing {

class ScriptedUi;

// The Platform seam for tests: a chosen game folder, and every sound it is asked to play
// together with the number of message boxes the scripted Ui (when given) had shown before it.
class FakePlatform final : public Platform {
public:
    struct Sound {
        std::filesystem::path file;
        std::string name; // the file's name without its folder
        std::size_t messagesBefore;
    };

    FakePlatform() = default;
    explicit FakePlatform(const ScriptedUi& ui) : ui_(&ui) {}

    GamePathLookup lookup;
    std::vector<Sound> sounds;
    std::vector<std::string> soundNames() const;

    GamePathLookup gamePath() override { return lookup; }
    void playSound(const std::filesystem::path& file) override;

private:
    const ScriptedUi* ui_ = nullptr;
};

} // namespace tavrin::testing
