/*
 * Hands each request of the program to a service of the desktop through Qt, or, for sound, to the
 * separately loaded sound module. The requests are independent of each other; the one piece of
 * state is the Wine program, which is read when a program is started. Failure is reported by a
 * false or empty result, not by a message.
 */
#include "qt_platform.h"

#include "platform/game_directory.h"
#include "platform/qt_text.h"
#include "platform/sound_module.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <string>

namespace tavrin {

GamePathLookup QtPlatform::gamePath() {
    return lookUpGamePath();
}

void QtPlatform::playSound(const std::filesystem::path& file) {
    // Silent where the sound module is not installed.
    if (const PlayWaveEntry play = soundModuleEntry()) {
        // Through the window's text: a name of bytes that are not UTF-8 never throws here.
        const std::u16string name = pathText(file).toStdU16String();
        // Blocks until the sound ends or the limit of 5000 ms cuts it short, so the buffer behind
        // the pointer lives long enough.
        play(name.data(), name.size(), static_cast<int>(kLongestSound.count()));
    }
}

bool QtPlatform::openDocument(const std::filesystem::path& file) {
    // The desktop's handler would start and then report a missing file in its own words.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pathText(file)));
}

bool QtPlatform::openWebAddress(const std::string& address) {
    // Strict parsing leaves a malformed address invalid instead of guessing a correction, and an
    // invalid URL is not opened.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

ScreenArea QtPlatform::screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // A twip is 1/1440 inch: 1920 pixels at 96 dpi are 20 inches, or 28800 twips.
    const double dpi = screen->logicalDotsPerInch();
    return {pixelsToTwips(screen->geometry().width(), dpi),
            pixelsToTwips(screen->geometry().height(), dpi),
            pixelsToTwips(screen->availableGeometry().height(), dpi)};
}

// ---- Starting programs ----

namespace {

#ifndef Q_OS_WIN
bool isWindowsProgram(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive);
}

// The prefix the game was looked up in: $WINEPREFIX, else ~/.wine.
QString winePrefix(const QProcessEnvironment& environment) {
    // An empty variable counts as unset.
    const QString prefix = environment.value(QStringLiteral("WINEPREFIX"));
    return prefix.isEmpty() ? environment.value(QStringLiteral("HOME")) + QStringLiteral("/.wine")
                            : prefix;
}
#endif

} // namespace

bool QtPlatform::startProgram(const std::filesystem::path& program,
                              const std::filesystem::path& workingFolder) {
    const QFileInfo file(pathText(program));
    if (program.empty() || !file.isFile())
        return false;
    QProcess process;
    // Absolute, so that the working folder set below cannot change which file a relative path
    // means.
    process.setProgram(file.absoluteFilePath());
    if (!workingFolder.empty())
        process.setWorkingDirectory(pathText(workingFolder));
#ifndef Q_OS_WIN
    // A program given to setWine wins over the PATH. With neither, the file is started directly.
    const QString wine =
        wine_.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("wine")) : wine_;
    if (isWindowsProgram(file.fileName()) && !wine.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Passed explicitly, so that the child gets the fallback prefix too.
        environment.insert(QStringLiteral("WINEPREFIX"), winePrefix(environment));
        process.setProcessEnvironment(environment);
        process.setProgram(wine);
        process.setArguments({file.absoluteFilePath()});
    }
#endif
    // The started program outlives the local QProcess; true says only that it started.
    return process.startDetached();
}

} // namespace tavrin
