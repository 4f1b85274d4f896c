// Loaded into an unchanged tavrin by QT_QPA_GENERIC_PLUGINS=tavrinstartprobe: prints every
// message box of the start-up ("message TITLE | TEXT") and answers it as a user would with
// its first button as soon as it is shown, prints "first window NAME" once the first window of
// the program has been painted, then "window shown WxH peak_kib N" (its size, the process's
// peak memory) once the main window has been painted, and closes it. bench/start_up_bench.sh
// finds the main window by it and times the start-up by the X server's events.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// The process's peak resident memory so far (VmHWM), in KiB; 0 where /proc does not say.
long peakKib() {
    long kib = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld", &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

class StartProbe final : public QObject {
public:
    StartProbe() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                // Answered from the box's own event loop, once it runs.
                QTimer::singleShot(0, box, [box] { answer(box); });
        } else if (event->type() == QEvent::Paint && !windowShown_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && !firstPainted_) {
                firstPainted_ = true;
                QTimer::singleShot(0, widget, [name = widget->objectName()] {
                    std::printf("first window %s\n", qPrintable(name));
                    std::fflush(stdout);
                });
            }
            if (widget != nullptr && widget->isWindow() &&
                widget->objectName() == QLatin1String("frmMain") &&
                QApplication::activeModalWidget() == nullptr) {
                windowShown_ = true;
                // Reported once this paint has been done.
                QTimer::singleShot(0, widget, [widget] {
                    std::printf("window shown %dx%d peak_kib %ld\n", widget->width(),
                                widget->height(), peakKib());
                    std::fflush(stdout);
                    widget->close();
                });
            }
        }
        return false;
    }

private:
    static void answer(QMessageBox* box) {
        // Carriage returns of the program's texts stay on one line of the report.
        QString text = box->text();
        text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::printf("message %s | %s\n", qPrintable(box->windowTitle()), qPrintable(text));
        std::fflush(stdout);
        if (!box->buttons().isEmpty())
            box->buttons().first()->click();
    }

    bool firstPainted_ = false;
    bool windowShown_ = false;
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
