#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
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

    // The desktop: what was opened, and a 1920 x 1080 screen with a 48-pixel panel.
    std::vector<std::filesystem::path> documents;
    std::vector<std::string> webAddresses;
    bool documentsOpen = true; // false: the desktop has no handler for any document
    ScreenArea screen{28800, 16200, 15480};
    bool openDocument(const std::filesystem::path& file) override {
        documents.push_back(file);
        return documentsOpen && std::filesystem::is_regular_file(file);
    }
    bool openWebAddress(const std::string& address) override {
        webAddresses.push_back(address);
        return true;
    }
    ScreenArea screenArea() override { return screen; }

    // Programs asked to start, with their working folders; they start when startSucceeds.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> started;
    bool startSucceeds = true;
    bool startProgram(const std::filesystem::path& program,
                      const std::filesystem::path& workingFolder) override {
        started.emplace_back(program, workingFolder);
        return startSucceeds;
    }
    // The real copy on copyFileSystem, its questions through `ui`; each call counted.
    FileSystem* copyFileSystem = &realFileSystem();
    int copies = 0;
    CopyOutcome copyFiles(const CopyRequest& request, Ui& ui) override;

private:
    const ScriptedUi* ui_ = nullptr;
};

} // namespace tavrin::testing
