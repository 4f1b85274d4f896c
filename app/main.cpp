#include "app/program_folders.h"
#include "editor/frm_main.h"
#include "shell/qt_platform.h"
#include "shell/qt_text.h"
#include "shell/qt_ui.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));

    tavrin::QtUi ui;
    tavrin::QtPlatform platform;
    const auto programFolder = tavrin::toPath(QCoreApplication::applicationDirPath());
    tavrin::FrmMain window(ui, platform, tavrin::dataFolderOf(programFolder));
    ui.setOwner(&window);
    if (!window.Load())
        return 0;
    window.show();
    return QApplication::exec();
}
