// Loaded into an unchanged tavrin by QT_QPA_GENERIC_PLUGINS=tavrinstartprobe: prints every
// message box of the start-up ("message TITLE | TEXT") and answers it as a user would with
// its first button, then prints "window shown" once the main window is up and closes it.
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class StartProbe final : public QObject {
public:
    StartProbe() {
        connect(&timer_, &QTimer::timeout, this, &StartProbe::look);
        timer_.start(10);
    }

private:
    void look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            // Carriage returns of the program's texts stay on one line of the report.
            QString text = box->text();
            text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            std::printf("message %s | %s\n", qPrintable(box->windowTitle()), qPrintable(text));
            std::fflush(stdout);
            if (!box->buttons().isEmpty())
                box->buttons().first()->click();
            return;
        }
        if (QApplication::activeModalWidget() != nullptr)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("frmMain") && widget->isVisible()) {
                timer_.stop();
                std::printf("window shown %dx%d\n", widget->width(), widget->height());
                std::fflush(stdout);
                widget->close();
                return;
            }
        }
    }

    QTimer timer_;
};

class StartProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "start_probe.json")
public:
    QObject* create(const QString& /*key*/, const QString& /*parameters*/) override {
        return new StartProbe;
    }
};

} // namespace

#include "start_probe.moc"
