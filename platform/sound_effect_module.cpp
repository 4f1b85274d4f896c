// The sound module: Qt's sound effect behind the wait of platform/sound_wait.h.
#include "platform/sound_module.h"
#include "platform/sound_wait.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <string_view>

namespace tavrin {
namespace {

// A sound through Qt's sound effect: played once its file has loaded, ended when it stops.
class SoundEffectPlayer final : public SoundPlayer {
public:
    bool start(const std::filesystem::path& file) override {
        connect(&effect_, &QSoundEffect::statusChanged, this, &SoundEffectPlayer::followStatus);
        connect(&effect_, &QSoundEffect::playingChanged, this, [this] {
            if (started_ && !effect_.isPlaying())
                emit ended();
        });
        effect_.setSource(QUrl::fromLocalFile(QFileInfo(file).filePath()));
        followStatus(); // the file may have been loaded, or refused, at once
        return !failed_;
    }
    void stop() override { effect_.stop(); }

private:
    void followStatus() {
        if (effect_.status() == QSoundEffect::Error) {
            failed_ = true;
            emit ended();
        } else if (effect_.status() == QSoundEffect::Ready && !started_) {
            started_ = true;
            effect_.play();
        }
    }

    QSoundEffect effect_;
    bool started_ = false;
    bool failed_ = false;
};

} // namespace
} // namespace tavrin

void tavrinPlayWave(const char16_t* file, std::size_t length, int longestMilliseconds) {
    // Without an output Qt's sound effect never reports its end.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    tavrin::SoundEffectPlayer player;
    tavrin::playToEnd(player, std::filesystem::path(std::u16string_view(file, length)),
                      std::chrono::milliseconds(longestMilliseconds));
}
