/*
 * Checks how playToEnd waits, using a scripted player in place of an audio device so that the
 * cases need no sound hardware. A started sound is waited for until it reports its end or the
 * limit runs out, and is then stopped exactly once. A refused one is neither waited for nor
 * stopped. The elapsed time and the player's two counters are the evidence.
 */
#include "platform/qt_platform.h"
#include "platform/sound_wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace tavrin {
namespace {

using std::chrono::milliseconds;

// A player whose sound ends after the given time (at once for zero, never for nullopt), or
// whose start is refused.
class ScriptedPlayer final : public SoundPlayer {
public:
    explicit ScriptedPlayer(std::optional<milliseconds> length, bool refused = false)
        : length_(length), refused_(refused) {}

    bool start(const std::filesystem::path& /*file*/) override {
        ++starts;
        if (refused_)
            return false;
        // Here the end is signalled inside start, before the caller can begin to wait. A wait that
        // missed it would last the full limit. An empty length compares unequal to zero and also
        // fails the next test, so nothing is ever signalled.
        if (length_ == milliseconds(0))
            emit ended();
        else if (length_)
            QTimer::singleShot(*length_, this, [this] {
                // A sound that was stopped before its time is up must not report an end
                // afterwards.
                if (stops == 0)
                    emit ended();
            });
        return true;
    }
    void stop() override { ++stops; }

    int starts = 0;
    int stops = 0;

private:
    std::optional<milliseconds> length_;
    bool refused_;
};

qint64 millisecondsToPlay(ScriptedPlayer& player) {
    QElapsedTimer clock;
    clock.start();
    playToEnd(player, "tone.wav", QtPlatform::kLongestSound);
    return clock.elapsed();
}

TEST(SoundWait, ASoundThatNeverEndsIsStoppedAfterFiveSeconds) {
    ASSERT_EQ(QtPlatform::kLongestSound, milliseconds(5000));
    ScriptedPlayer player(std::nullopt);
    const qint64 elapsed = millisecondsToPlay(player);
    // 5% of 5000 is 250, hence 4750.
    EXPECT_GE(elapsed, 4750); // a coarse timer may fire up to 5% early
    EXPECT_LT(elapsed, 6000);
    EXPECT_EQ(player.stops, 1);
}

TEST(SoundWait, ASoundThatEndsAtOnceReturnsAtOnce) {
    ScriptedPlayer player(milliseconds(0));
    EXPECT_LT(millisecondsToPlay(player), 500);
    EXPECT_EQ(player.starts, 1);
    EXPECT_EQ(player.stops, 1);
}

TEST(SoundWait, TheWaitLastsUntilTheSoundHasEnded) {
    ScriptedPlayer player(milliseconds(400));
    const qint64 elapsed = millisecondsToPlay(player);
    EXPECT_GE(elapsed, 400);
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(player.stops, 1);
}

TEST(SoundWait, ARefusedSoundIsNotWaitedFor) {
    ScriptedPlayer player(std::nullopt, true);
    EXPECT_LT(millisecondsToPlay(player), 500);
    EXPECT_EQ(player.starts, 1);
    // The player never signals an end, so the short time above shows that the refusal itself ended
    // the call.
    EXPECT_EQ(player.stops, 0);
}

} // namespace
} // namespace tavrin
