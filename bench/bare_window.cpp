// The yardsticks of the start-up bench: the least Qt Widgets program that shows one window, and
// with --warning the least one that first shows the start-up warning box, as every start of the
// program must. Its window bears the main window's name, so the same start probe finds both.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--warning") == 0) {
        QMessageBox warning(QMessageBox::NoIcon, QStringLiteral("WARNING"),
                            QStringLiteral("This is TAVR2 v1.0.0 Beta 7.  This release has a few "
                                           "limitations and missing functionality."),
                            QMessageBox::Ok);
        warning.exec();
    }
    QWidget window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
