#include "qt_platform.h"

#include "platform/game_directory.h"
#include "platform/sound_wait.h"

#include <QAudioDevice>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>

#include <cmath>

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

GamePathLookup QtPlatform::gamePath() {
    return lookUpGamePath();
}

void QtPlatform::playSound(const std::filesystem::path& file) {
    // Without an output Qt's sound effect never reports its end.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    SoundEffectPlayer player;
    playToEnd(player, file, kLongestSound);
}

bool QtPlatform::openDocument(const std::filesystem::path& file) {
    // The desktop's handler would start and then report a missing file in its own words.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdU16String(file.u16string())));
}

bool QtPlatform::openWebAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

ScreenArea QtPlatform::screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const double dpi = screen->logicalDotsPerInch();
    const auto twips = [dpi](int pixels) {
        return static_cast<int>(std::lround(pixels * 1440.0 / dpi));
    };
    return {twips(screen->geometry().width()), twips(screen->geometry().height()),
            twips(screen->availableGeometry().height())};
}

} // namespace tavrin
