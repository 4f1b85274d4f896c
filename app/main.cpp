#include "platform/qt_platform.h"
#include "platform/qt_ui.h"
#include "shell/frm_main.h"
#include "widgets/qt_text.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));

    tavrin::QtUi ui;
    tavrin::QtPlatform platform;
    tavrin::FrmMain window(ui, platform, tavrin::toPath(QCoreApplication::applicationDirPath()));
    ui.setOwner(&window);
    if (!window.Load())
        return 0;
    window.show();
    return QApplication::exec();
}
