#include "qt_platform.h"

#include "shell/game_directory.h"
#include "shell/qt_text.h"
#include "shell/twips.h"

#include <QAudioDevice>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>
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

bool QtPlatform::openDocument(const std::filesystem::path& file) {
    // The desktop's handler would start and then report a missing file in its own words.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pathText(file)));
}

bool QtPlatform::openWebAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(toQString(address), QUrl::StrictMode));
}

ScreenArea QtPlatform::screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const double dpi = screen->logicalDotsPerInch();
    return {pixelsToTwips(screen->geometry().width(), dpi),
            pixelsToTwips(screen->geometry().height(), dpi),
            pixelsToTwips(screen->availableGeometry().height(), dpi)};
}

} // namespace tavrin
