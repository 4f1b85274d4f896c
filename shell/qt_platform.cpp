/*
 * Carries out the platform's requests for the game path, sounds and program starts through Qt. A
 * sound holds its caller in a local event loop until it ends, fails or reaches a time limit. A
 * program is started detached, through Wine where a Windows executable meets another system and
 * Wine is found.
 */
#include "qt_platform.h"

#include "shell/game_directory.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSoundEffect>
#include <QStandardPaths>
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
    // Set before play(), so that a second Ready report does not start the sound again.
    bool started = false;
    // Quitting a loop that is not yet running has no effect, so an error during setSource() must
    // be remembered here.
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

    // The handlers are connected before this, as the source may change the status at once.
    effect.setSource(QUrl::fromLocalFile(QFileInfo(file).filePath()));
    followStatus(); // the file may have been loaded, or refused, at once
    if (failed)
        return;
    limit.start(kLongestSound);
    // The window must not react while a sound plays.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // After the time limit the sound may still be playing.
    effect.stop();
}

// ---- Starting programs ----

namespace {

QString nativeText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

#ifndef Q_OS_WIN
bool isWindowsProgram(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive);
}

// The prefix the game was looked up in: $WINEPREFIX, else ~/.wine.
QString winePrefix(const QProcessEnvironment& environment) {
    const QString prefix = environment.value(QStringLiteral("WINEPREFIX"));
    return prefix.isEmpty() ? environment.value(QStringLiteral("HOME")) + QStringLiteral("/.wine")
                            : prefix;
}
#endif

} // namespace

bool QtPlatform::startProgram(const std::filesystem::path& program,
                              const std::filesystem::path& workingFolder) {
    const QFileInfo file(nativeText(program));
    // A folder is refused too, and a link counts by its target.
    if (program.empty() || !file.isFile())
        return false;
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    if (!workingFolder.empty())
        process.setWorkingDirectory(nativeText(workingFolder));
#ifndef Q_OS_WIN
    // A wine_ that is set takes precedence over the search path.
    const QString wine =
        wine_.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("wine")) : wine_;
    if (isWindowsProgram(file.fileName()) && !wine.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The prefix is passed explicitly: with WINEPREFIX unset and HOME at /home/user, Wine gets
        // /home/user/.wine.
        environment.insert(QStringLiteral("WINEPREFIX"), winePrefix(environment));
        process.setProcessEnvironment(environment);
        process.setProgram(wine);
        process.setArguments({file.absoluteFilePath()});
    }
#endif
    // True means that the process was started; under Wine that process is Wine itself, so a later
    // failure of the game is not seen here.
    return process.startDetached();
}

} // namespace tavrin
