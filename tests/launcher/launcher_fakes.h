#pragma once

#include "launcher/launch_records.h"
#include "shell/platform.h"

#include <QString>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::testing {

// The launcher records in memory, each write and clear logged.
class FakeRecords final : public LaunchRecords {
public:
    std::array<LaunchRecord, kLaunchButtons> records{};
    std::vector<std::string> log; // "write i path|caption", "clear i"

    std::array<LaunchRecord, kLaunchButtons> loadAll() override { return records; }
    void write(int i, const LaunchRecord& record) override {
        records.at(static_cast<std::size_t>(i)) = record;
        log.push_back("write " + std::to_string(i) + " " +
                      (record.path + "|" + record.caption).toStdString());
    }
    void clear(int i) override {
        records.at(static_cast<std::size_t>(i)) = {};
        log.push_back("clear " + std::to_string(i));
    }
};

// Every program it is asked to start, with its working folder; starts succeed when asked to.
class StartingPlatform final : public Platform {
public:
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> started;
    bool startSucceeds = true;

    GamePathLookup gamePath() override { return {}; }
    void playSound(const std::filesystem::path&) override {}
    bool startProgram(const std::filesystem::path& program,
                      const std::filesystem::path& workingFolder) override {
        started.emplace_back(program, workingFolder);
        return startSucceeds;
    }
    CopyOutcome copyFiles(const CopyRequest&, Ui&) override { return {}; }
};

} // namespace tavrin::testing
