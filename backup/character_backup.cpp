/*
 * Runs a backup or restore for the window: both entry points go through one helper, which plays
 * the click and then hands the chosen operation its job. The job carries the real file system,
 * prompts shown as message boxes, a copy function and the time. The operation calls back through
 * these, and its result is not passed on to the caller.
 */
#include "backup/character_backup.h"

#include "model/backup_run.h"
#include "platform/backup_icon.h"
#include "platform/platform.h"
#include "platform/qt_text.h"
#include "platform/ui.h"

#include <chrono>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class WindowPrompts final : public BackupPrompts {
public:
    explicit WindowPrompts(Ui& ui) : ui_(ui) {}

    bool confirm(const BackupMessage& question) override {
        // An answer other than Yes counts as a refusal.
        return ui_.message(toQString(question.text), toQString(question.title),
                           MessageButtons::YesNo,
                           messageIconOf(question.icon)) == MessageAnswer::Yes;
    }
    void tell(const BackupMessage& message) override {
        ui_.message(toQString(message.text), toQString(message.title), MessageButtons::Ok,
                    messageIconOf(message.icon));
    }

private:
    Ui& ui_;
};

BackupEnd run(const BackupServices& services, const fs::path& characters,
              std::chrono::system_clock::time_point now, BackupEnd (*what)(const BackupJob&)) {
    // The sound may be left unset; calling an empty std::function would throw.
    if (services.clickSound)
        services.clickSound();
    WindowPrompts prompts(services.ui);
    // The copy function captures `services` by reference, so `what` must not keep it past its
    // return.
    return what({realFileSystem(), prompts,
                 [&](const CopyRequest& request) {
                     return services.platform.copyFiles(request, services.ui);
                 },
                 characters, now});
}

std::chrono::system_clock::time_point timeOf(const QDateTime& now) {
    // Milliseconds since the epoch carry no time zone, so the zone of `now` does not shift the
    // instant.
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds(now.toMSecsSinceEpoch()));
}

} // namespace

void BackupCharacters(const BackupServices& services, const fs::path& characters,
                      const QDateTime& now) {
    run(services, characters, timeOf(now), backUpCharacters);
}

void RestoreCharacters(const BackupServices& services, const fs::path& characters,
                       const QDateTime& now) {
    run(services, characters, timeOf(now), restoreCharacters);
}

} // namespace tavrin
