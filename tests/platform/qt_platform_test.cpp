/*
 * Runs QtPlatform against the machine's own audio outputs, files and primary screen, with silent
 * wave files written into temporary folders. The sound cases time a single playSound call, so they
 * check how long it blocks and not what is heard. Whether an audio output exists decides which of
 * them run: one case needs none, three need one, and the rest skip accordingly. The remaining
 * cases cover the sound module, refused documents and the screen's size.
 */
#include "platform/qt_platform.h"
#include "platform/sound_module.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A silent 16-bit mono PCM file of the given length.
fs::path writeWave(const QTemporaryDir& folder, int milliseconds) {
    const fs::path file = fs::path(folder.path().toStdString()) / "tone.wav";
    constexpr std::uint32_t rate = 22050;
    // Two bytes a sample, so 3000 ms gives 22050 * 2 * 3000 / 1000 = 132300 bytes. The product is
    // formed in 32 bits before the division, which holds up to about 97 seconds.
    const std::uint32_t dataBytes = rate * 2 * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) {
        // Lowest byte first, as RIFF stores its numbers, whatever the byte order of the host.
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out << "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    for (std::uint32_t i = 0; i < dataBytes; ++i)
        out.put('\0');
    return file;
}

// The clock starts after the platform is built, so only the blocking time of playSound is
// measured.
qint64 millisecondsToPlay(const fs::path& file) {
    QtPlatform platform;
    QElapsedTimer clock;
    clock.start();
    platform.playSound(file);
    return clock.elapsed();
}

TEST(QtPlatform, WithoutAnAudioOutputASoundReturnsAtOnce) {
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    QTemporaryDir folder;
    EXPECT_LT(millisecondsToPlay(writeWave(folder, 3000)), 500);
}

TEST(QtPlatform, TheSoundModuleStandsBesideTheProgram) {
    EXPECT_NE(soundModuleEntry(), nullptr);
}

#ifdef Q_OS_LINUX
// A shared library is listed in the process's memory map with its path once it is loaded, so a
// search for its name is enough.
bool soundModuleIsLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libtavrinsound") != std::string::npos)
            return true;
    return false;
}

TEST(QtPlatform, TheSoundModuleIsLoadedWithTheFirstSound) {
    // Holds only in a process where nothing has loaded the module yet.
    EXPECT_FALSE(soundModuleIsLoaded());
    QTemporaryDir folder;
    millisecondsToPlay(writeWave(folder, 100));
    EXPECT_TRUE(soundModuleIsLoaded());
}
#endif

TEST(QtPlatform, ASoundPlaysToItsEnd) {
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio output on this machine";
    QTemporaryDir folder;
    const qint64 elapsed = millisecondsToPlay(writeWave(folder, 400));
    // The lower bound leaves 50 ms of tolerance under the 400 ms of sound.
    EXPECT_GE(elapsed, 350);
    EXPECT_LT(elapsed, QtPlatform::kLongestSound.count());
}

TEST(QtPlatform, ALongSoundIsCutShort) {
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio output on this machine";
    QTemporaryDir folder;
    EXPECT_LT(millisecondsToPlay(writeWave(folder, 12000)),
              QtPlatform::kLongestSound.count() + 1000);
}

TEST(QtPlatform, AFileThatIsNoSoundReturns) {
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio output on this machine";
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "broken.wav";
    std::ofstream(file) << "not a sound";
    EXPECT_LT(millisecondsToPlay(file), QtPlatform::kLongestSound.count() + 1000);
}

TEST(QtPlatform, AMissingDocumentCannotBeOpened) {
    QTemporaryDir folder;
    QtPlatform platform;
    const fs::path missing = fs::path(folder.path().toStdString()) / "tavr2.cfg";
    EXPECT_FALSE(platform.openDocument(missing));
    // The folder does exist, so this shows that existence alone is not enough.
    EXPECT_FALSE(platform.openDocument(fs::path(folder.path().toStdString()))); // a folder
}

TEST(QtPlatform, TheScreenAndItsWorkAreaAreMeasuredInTwips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // A twip is 1/1440 inch: at 96 DPI a pixel is 15 twips, and 1920 pixels are 28800. The
    // tolerance of 1 below allows for rounding to whole twips.
    const double twipsPerPixel = 1440.0 / screen->logicalDotsPerInch();
    const ScreenArea area = QtPlatform().screenArea();
    EXPECT_NEAR(area.width, screen->geometry().width() * twipsPerPixel, 1);
    EXPECT_NEAR(area.height, screen->geometry().height() * twipsPerPixel, 1);
    EXPECT_NEAR(area.workAreaHeight, screen->availableGeometry().height() * twipsPerPixel, 1);
    EXPECT_GT(area.width, 0);
}

} // namespace
} // namespace tavrin
