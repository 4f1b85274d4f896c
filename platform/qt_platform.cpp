#include "qt_platform.h"

#include "platform/game_directory.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace tavrin {

GamePathLookup QtPlatform::gamePath() {
    return lookUpGamePath();
}

void QtPlatform::playSound(const std::filesystem::path& file) {
    // Without an output Qt's sound effect never reports its end.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;

    QSoundEffect effect;
    QEventLoop loop;
    bool started = false;
    bool failed = false;
    const auto followStatus = [&] {
        if (effect.status() == QSoundEffect::Error) {
            failed = true;
            loop.quit();
        } else if (effect.status() == QSoundEffect::Ready && !started) {
            started = true;
            effect.play();
        }
    };
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, followStatus);
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (started && !effect.isPlaying())
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);

    effect.setSource(QUrl::fromLocalFile(QFileInfo(file).filePath()));
    followStatus(); // the file may have been loaded, or refused, at once
    if (failed)
        return;
    limit.start(kLongestSound);
    // The window must not react while a sound plays.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    effect.stop();
}

} // namespace tavrin
