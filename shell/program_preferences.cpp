#include "shell/program_preferences.h"

#include "platform/qt_text.h"

namespace tavrin {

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
    if (file_)
        (void)tavrin::SavePreferences(*file_, values);
}

void ProgramPreferences::CountStart() {
    if (!file_)
        return;
    if (auto counted = tavrin::CountStart(*file_, values.StartCount))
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
    if (preferences_.file())
        (void)StoreLaunchButton(*preferences_.file(), i,
                                {record.path.toStdString(), record.caption.toStdString()});
}

void PreferencesLaunchRecords::clear(int i) {
    if (preferences_.file())
        (void)ClearLaunchButton(*preferences_.file(), i);
}

} // namespace tavrin
