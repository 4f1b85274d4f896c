#pragma once

#include "model/preferences_file.h"

#include <QString>

#include <array>

namespace tavrin {

// A launcher button's record of the preferences file: an empty caption is an empty button.
struct LaunchEntry {
    QString path;
    QString caption;
};

// The most characters of a path that a record holds (one byte each in Windows-1252).
inline constexpr int kLongestLaunchPath = static_cast<int>(kLaunchTextBytes);
inline constexpr int kLongestLaunchCaption = 25;
inline constexpr int kLaunchButtons = 10; // button 0, the game, has no record

// The launcher records 1 to 9 of the preferences file, as the launcher reads and writes them.
class LaunchRecordStore {
public:
    virtual ~LaunchRecordStore() = default;

    // Records 1 to 9 as the file holds them now; element 0 is unused and empty.
    virtual std::array<LaunchEntry, kLaunchButtons> loadAll() = 0;
    // Stores record i (1 to 9): the path of at most kLongestLaunchPath characters and the
    // caption of 1 to kLongestLaunchCaption, both in Windows-1252.
    virtual void write(int i, const LaunchEntry& record) = 0;
    // Makes record i (1 to 9) the empty record.
    virtual void clear(int i) = 0;
};

} // namespace tavrin
