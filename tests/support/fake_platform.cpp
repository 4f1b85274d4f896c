/*
 * Records the sounds and copies a test causes, while copying itself runs the real routine on a
 * replaceable file system.
 */
#include "tests/support/fake_platform.h"

#include "platform/copy_service.h"
#include "tests/support/scripted_ui.h"

namespace tavrin::testing {

std::vector<std::string> FakePlatform::soundNames() const {
    std::vector<std::string> names;
    for (const Sound& sound : sounds)
        names.push_back(sound.name);
    return names;
}

void FakePlatform::playSound(const std::filesystem::path& file) {
    // With two boxes already shown the count is 2; without a scripted Ui it is 0.
    sounds.push_back({file, file.filename().string(), ui_ != nullptr ? ui_->messages().size() : 0});
}

CopyOutcome FakePlatform::copyFiles(const CopyRequest& request, Ui& ui) {
    ++copies;
    return copyFilesAsking(*copyFileSystem, request, ui);
}

} // namespace tavrin::testing
