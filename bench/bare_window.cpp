// The yardstick of the start-up bench: the least Qt Widgets program that shows one window.
// Its window bears the main window's name, so the same start probe finds both.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
