#include "app/program_folders.h"
#include "app/single_instance.h"
#include "platform/qt_platform.h"
#include "platform/qt_text.h"
#include "platform/qt_ui.h"
#include "shell/frm_main.h"
#include "shell/start_up.h"
#include "widgets/image_list.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStandardPaths>

#include <cstdio>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The start-up window's picture is decoded and the font database read while that window
    // comes up: its first paint and the main window's first text would otherwise wait for them
    // (about 1 and 3 ms). Qt's font database serves any thread; the thread ends (and is waited
    // for) before the application. What the reading freed goes back to the system: this
    // thread's heap is no other's.
    std::jthread aheadOfTheWindows([decodePictures = tavrin::decodeStartUpPicturesAhead()] {
        decodePictures();
        (void)QFontDatabase::families();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));
    QApplication::setWindowIcon(tavrin::programIcon());

    const auto programFolder = tavrin::toPath(QCoreApplication::applicationDirPath());
    const auto preferencesFolder =
        tavrin::preferencesFolderOf(programFolder, tavrin::userConfigHome());
    // A second start for the same settings brings the running window forward and ends: two
    // programs writing one quendar.cfg would lose each other's changes.
    tavrin::SingleInstance instance(
        preferencesFolder ? tavrin::pathText(*preferencesFolder)
                          : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    bool reached = false;
    if (!instance.claim(5000, &reached)) {
        if (!reached)
            std::fputs("Tavrin is already running, but did not answer.\n", stderr);
        return 0;
    }

    tavrin::QtUi ui;
    tavrin::QtPlatform platform;
    tavrin::StartUp startUp(ui, platform, tavrin::dataFolderOf(programFolder), preferencesFolder);
    startUp.onWindowBuilt([&ui, &instance](tavrin::FrmMain& window) {
        ui.setOwner(&window);
        QObject::connect(&instance, &tavrin::SingleInstance::broughtForward, &window,
                         &tavrin::FrmMain::bringToFront);
    });
    // Queued: a start-up that ends the program before the event loop runs still ends it.
    QObject::connect(
        &startUp, &tavrin::StartUp::finished, &app,
        [](bool started) {
            if (!started)
                QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    startUp.start();
    return QApplication::exec();
}
