#pragma once

#include "launcher/launch_records.h"

#include <QString>

#include <string>
#include <vector>

namespace tavrin::testing {

// The launcher records in memory, each write and clear logged.
class FakeRecords final : public LaunchRecordStore {
public:
    std::array<LaunchEntry, kLaunchButtons> records{};
    std::vector<std::string> log; // "write i path|caption", "clear i"

    std::array<LaunchEntry, kLaunchButtons> loadAll() override { return records; }
    void write(int i, const LaunchEntry& record) override {
        records.at(static_cast<std::size_t>(i)) = record;
        log.push_back("write " + std::to_string(i) + " " +
                      (record.path + "|" + record.caption).toStdString());
    }
    void clear(int i) override {
        records.at(static_cast<std::size_t>(i)) = {};
        log.push_back("clear " + std::to_string(i));
    }
};

} // namespace tavrin::testing
