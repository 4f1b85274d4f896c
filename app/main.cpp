#include "editor/frm_main.h"
#include "shell/qt_ui.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));

    tavrin::QtUi ui;
    tavrin::FrmMain window(ui);
    ui.setOwner(&window);
    window.show();
    return QApplication::exec();
}
