#pragma once

#include "launcher/launch_records.h"
#include "model/preferences_file.h"

#include <filesystem>
#include <optional>

namespace tavrin {

// quendar.cfg as the running program uses it: the variables, read at start-up and written by
// the drag band and the menus, and the file they come from. Without a folder that can be
// written there is no file: the settings start at their defaults and are kept for this run
// only. A file that cannot be read or written is passed over in silence.
class ProgramPreferences {
public:
    explicit ProgramPreferences(std::optional<std::filesystem::path> folder);

    Preferences values;

    void LoadPreferences();
    // WindowLeft and WindowTop are the window's place in whole twips, taken by the caller.
    void SavePreferences();
    // The start-up window's first paint.
    void CountStart();

    const std::optional<std::filesystem::path>& file() const { return file_; }

private:
    std::optional<std::filesystem::path> file_;
};

// The launcher records 1 to 9 of quendar.cfg, their texts kept in Windows-1252.
class PreferencesLaunchRecords final : public LaunchRecordStore {
public:
    explicit PreferencesLaunchRecords(const ProgramPreferences& preferences)
        : preferences_(preferences) {}

    std::array<LaunchEntry, kLaunchButtons> loadAll() override;
    void write(int i, const LaunchEntry& record) override;
    void clear(int i) override;

private:
    const ProgramPreferences& preferences_;
};

} // namespace tavrin
