/*
 * Checks which names are played as sounds and which four files each sound setting selects. The
 * playing tests put files in a temporary program folder, call PlayWave with a platform that
 * records paths instead of making noise, and then look at the record. The setting tests need
 * neither folder nor platform: they compare the returned roles with a table.
 */
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class RecordingPlatform final : public Platform {
public:
    GamePathLookup gamePath() override { return {}; }
    void playSound(const fs::path& file) override { played.push_back(file); }
    // Sounds start and copy nothing.
    bool startProgram(const fs::path&, const fs::path&) override { return false; }
    CopyOutcome copyFiles(const CopyRequest&, Ui&) override { return {}; }

    std::vector<fs::path> played;
};

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not share files. A parameterized name
        // contains a slash, as in "/0_click_wav", which makes a nested path; create_directories is
        // needed to make its parent too.
        folder_ = fs::temp_directory_path() /
                  ("tavrin-sound-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since a stray file would let a missing
        // sound seem to exist.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The temporary stream closes at the end of the statement, so the file is on disk before
    // PlayWave looks for it.
    void addFile(const std::string& name) { std::ofstream(folder_ / name) << "RIFF"; }

    fs::path folder_;
};

struct WaveCase {
    const char* name;   // what PlayWave is given
    const char* onDisk; // the file in the program folder, or nullptr
    bool plays;
};

void PrintTo(const WaveCase& c, std::ostream* out) {
    *out << '"' << c.name << '"';
}

class PlayWaveRules : public ProgramFolder, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(PlayWaveRules, PlaysOnlyAnExistingWavFileOfTheProgramFolder) {
    const WaveCase& c = GetParam();
    if (c.onDisk)
        addFile(c.onDisk);
    RecordingPlatform platform;
    PlayWave(platform, folder_, c.name);
    if (c.plays) {
        ASSERT_EQ(platform.played.size(), 1U);
        // The path must keep the spelling it was given, even though the ending is compared without
        // regard to case.
        EXPECT_EQ(platform.played.front(), folder_ / c.name);
    } else {
        EXPECT_TRUE(platform.played.empty());
    }
}

// The ending is the last three characters, without the dot: "clickwav" passes, "click.wa" ends in
// ".wa" and fails, and "av" is too short to have such an ending.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayWaveRules,
    ::testing::Values(WaveCase{"click.wav", "click.wav", true},
                      WaveCase{"CLICK.WAV", "CLICK.WAV", true}, // the test is on upper case
                      WaveCase{"click.Wav", "click.Wav", true},
                      WaveCase{"clickwav", "clickwav", true}, // only the last three count
                      WaveCase{"", nullptr, false}, WaveCase{"click.wa", "click.wa", false},
                      WaveCase{"click.mp3", "click.mp3", false}, WaveCase{"av", "av", false},
                      WaveCase{"null_.wav", nullptr, false}, // "No Sound" without the file
                      WaveCase{"null_.wav", "null_.wav", true}),
    [](const ::testing::TestParamInfo<WaveCase>& param) {
        // Test names must be unique and may hold only letters, digits and underscores. The index
        // keeps the two "null_.wav" cases apart, as "8_null__wav" and "9_null__wav".
        std::string name = std::to_string(param.index) + "_" + param.param.name;
        std::ranges::replace_if(
            name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST_F(ProgramFolder, AFolderOfThatNameIsNoSound) {
    // The name passes the ending rule and the path exists, so only a check for a regular file can
    // keep it silent.
    fs::create_directory(folder_ / "click.wav");
    RecordingPlatform platform;
    PlayWave(platform, folder_, "click.wav");
    EXPECT_TRUE(platform.played.empty());
}

TEST_F(ProgramFolder, AMissingProgramFolderIsSilent) {
    RecordingPlatform platform;
    PlayWave(platform, folder_ / "gone", "click.wav");
    EXPECT_TRUE(platform.played.empty());
}

struct RolesCase {
    int SoundMode;
    SoundRoles roles;
};

void PrintTo(const RolesCase& c, std::ostream* out) {
    *out << "SoundMode " << c.SoundMode;
}

class SoundRolesTable : public ::testing::TestWithParam<RolesCase> {};

TEST_P(SoundRolesTable, GivesTheFourFilesOfTheSetting) {
    const SoundRoles roles = soundRolesFor(GetParam().SoundMode);
    const SoundRoles& expected = GetParam().roles;
    EXPECT_EQ(roles.ClickSound, expected.ClickSound);
    EXPECT_EQ(roles.StartSound, expected.StartSound);
    EXPECT_EQ(roles.ExitSound, expected.ExitSound);
    EXPECT_EQ(roles.CommentSound, expected.CommentSound);
}

// Expected for setting 0 and also for settings outside 0 to 2, such as 3, 9 and -1, which fall
// back to it.
const SoundRoles kClickOnly{"click.wav", "null_.wav", "null_.wav", "null_.wav"};

INSTANTIATE_TEST_SUITE_P(
    Modes, SoundRolesTable,
    ::testing::Values(RolesCase{0, kClickOnly},
                      RolesCase{1, {"null_.wav", "null_.wav", "null_.wav", "null_.wav"}},
                      RolesCase{2, {"click.wav", "start.wav", "exit.wav", "comment.wav"}},
                      RolesCase{9, kClickOnly}, RolesCase{-1, kClickOnly},
                      RolesCase{3, kClickOnly}),
    [](const ::testing::TestParamInfo<RolesCase>& param) {
        const int mode = param.param.SoundMode;
        // A minus sign is not allowed in a test name, so -1 becomes "MinusMode1" while 3 becomes
        // "Mode3".
        return (mode < 0 ? "MinusMode" : "Mode") + std::to_string(mode < 0 ? -mode : mode);
    });

} // namespace
} // namespace tavrin
