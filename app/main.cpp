#include "app/program_folders.h"
#include "platform/qt_platform.h"
#include "platform/qt_text.h"
#include "platform/qt_ui.h"
#include "shell/frm_main.h"
#include "shell/start_up.h"
#include "widgets/image_list.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));
    QApplication::setWindowIcon(tavrin::programIcon());

    tavrin::QtUi ui;
    tavrin::QtPlatform platform;
    const auto programFolder = tavrin::toPath(QCoreApplication::applicationDirPath());
    tavrin::StartUp startUp(ui, platform, tavrin::dataFolderOf(programFolder),
                            tavrin::preferencesFolderOf(programFolder, tavrin::userConfigHome()));
    startUp.onWindowBuilt([&ui](tavrin::FrmMain& window) { ui.setOwner(&window); });
    if (!startUp.run())
        return 0;
    return QApplication::exec();
}
