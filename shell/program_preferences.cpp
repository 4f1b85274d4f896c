#include "shell/program_preferences.h"

#include "platform/file_lock.h"
#include "platform/qt_text.h"

namespace tavrin {
namespace {

// Every write of quendar.cfg holds this lock beside it, so that two programs (or a program and
// tavrin-cli) writing at once do not lose each other's changes. A lock that cannot be had in
// time is written without: a stuck lock must not cost the player the setting.
constexpr int kLockWaitMs = 2000;

class LockedFile {
public:
    explicit LockedFile(const std::filesystem::path& file)
        : lock_(pathText(file) + QStringLiteral(".lock")) {
        (void)lock_.tryLock(kLockWaitMs);
    }

private:
    FileLock lock_;
};

} // namespace

ProgramPreferences::ProgramPreferences(std::optional<std::filesystem::path> folder) {
    if (folder)
        file_ = *folder / kPreferencesFileName;
}

void ProgramPreferences::LoadPreferences() {
    values.StartCount = 0;
    if (!file_)
        return;
    if (auto read = tavrin::LoadPreferences(*file_))
        values = *read;
}

void ProgramPreferences::SavePreferences() {
    if (!file_)
        return;
    const LockedFile locked(*file_);
    (void)tavrin::SavePreferences(*file_, values);
}

void ProgramPreferences::CountStart() {
    if (!file_)
        return;
    const LockedFile locked(*file_);
    // The count as the file holds it now: another start may have counted since the read.
    std::int16_t StartCount = values.StartCount;
    if (auto read = tavrin::LoadPreferences(*file_))
        StartCount = read->StartCount;
    if (auto counted = tavrin::CountStart(*file_, StartCount))
        values.StartCount = *counted;
}

std::array<LaunchEntry, kLaunchButtons> PreferencesLaunchRecords::loadAll() {
    std::array<LaunchEntry, kLaunchButtons> entries{};
    if (!preferences_.file())
        return entries;
    auto records = LoadLaunchButtons(*preferences_.file());
    if (!records)
        return entries;
    for (int i = kFirstLaunchRecord; i <= kLastLaunchRecord; ++i) {
        const LaunchRecord& record = (*records)[static_cast<std::size_t>(i)];
        entries[static_cast<std::size_t>(i)] = {toQString(record.LaunchPath),
                                                toQString(record.LaunchCaption)};
    }
    return entries;
}

void PreferencesLaunchRecords::write(int i, const LaunchEntry& record) {
    if (!preferences_.file())
        return;
    const LockedFile locked(*preferences_.file());
    (void)StoreLaunchButton(*preferences_.file(), i,
                            {record.path.toStdString(), record.caption.toStdString()});
}

void PreferencesLaunchRecords::clear(int i) {
    if (!preferences_.file())
        return;
    const LockedFile locked(*preferences_.file());
    (void)ClearLaunchButton(*preferences_.file(), i);
}

} // namespace tavrin
