// Opening character and creature files in a started window through its Open button, the way a
// player does, until the window has painted the opened file: each open a different file with
// its portraits, from the demo game found through its Wine prefix, on the real platform (its
// sounds to no sound server). The first open after the start, which loads the sound module and
// fills every cache, is measured on its own (once a process: run the program again for more);
// the later opens apart.

#include "platform/qt_platform.h"
#include "platform/qt_text.h"
#include "shell/frm_main.h"
#include "shell/start_up.h"
#include "tests/support/scripted_ui.h"
#include "tools/demo_game/demo_game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Tells when a widget of the window has been painted.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    void reset() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->window() == &window_)
                painted_ = true;
        }
        return false;
    }

private:
    QWidget& window_;
    bool painted_ = false;
};

// The started window and the files it opens, made once a process.
struct OpenBench {
    fs::path work = fs::temp_directory_path() / "tavrin-window-bench";
    std::vector<QString> files;
    testing::ScriptedUi ui;
    QtPlatform platform;
    std::unique_ptr<StartUp> startUp;
    FrmMain* window = nullptr;
    QWidget* open = nullptr;
    std::unique_ptr<PaintWatch> watch;
    std::size_t next = 0;
    std::string error;

    OpenBench() {
        fs::remove_all(work);
        const fs::path prefix = work / "prefix";
        if (auto made = demo::writeDemoPrefix(prefix); !made) {
            error = "no demo game: " + made.error();
            return;
        }
        qputenv("WINEPREFIX", pathText(prefix).toLocal8Bit());
        // Forty files, the demo game's characters and creatures under names of their own.
        fs::path characters;
        for (const auto& entry : fs::recursive_directory_iterator(prefix))
            if (entry.is_directory() && entry.path().filename() == "Characters")
                characters = entry.path();
        std::vector<fs::path> originals;
        for (const auto& entry : fs::directory_iterator(characters))
            originals.push_back(entry.path());
        std::ranges::sort(originals);
        for (int i = 0; i < 40 && !originals.empty(); ++i) {
            const fs::path& original = originals[static_cast<std::size_t>(i) % originals.size()];
            const fs::path copy =
                characters / ("bench" + std::to_string(i) + original.extension().string());
            fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
            files.push_back(pathText(copy));
        }
        fs::create_directories(work / "settings");
        startUp = std::make_unique<StartUp>(
            ui, platform, toPath(QCoreApplication::applicationDirPath()), work / "settings");
        ui.answerMessage(MessageAnswer::Ok); // the start-up warning
        QSignalSpy finished(startUp.get(), &StartUp::finished);
        startUp->start();
        if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000) ||
            !finished.front().front().toBool()) {
            error = "the start-up ended the program";
            return;
        }
        window = &startUp->window();
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            error = "the window was not shown";
            return;
        }
        open = window->findChild<QWidget*>(QStringLiteral("imgOpenBut"));
        watch = std::make_unique<PaintWatch>(*window);
    }

    // One open of the next file, timed from the click until the window has painted it.
    double openNext() {
        const QString file = files[next++ % files.size()];
        ui.answerFile(file);
        watch->reset();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(open, Qt::LeftButton);
        const bool painted = QTest::qWaitFor([this] { return watch->painted(); }, 5000);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const auto* current = window->findChild<QLabel*>(QStringLiteral("lblCurrent"));
        if (!painted)
            error = "the window was not painted after the open";
        else if (current->text() !=
                 QStringLiteral("File Being Edited: ") + QFileInfo(file).fileName())
            error = "the file was not opened: " + current->text().toStdString();
        return seconds;
    }
};

OpenBench& openBench() {
    static OpenBench bench;
    return bench;
}

void run(benchmark::State& state) {
    OpenBench& bench = openBench();
    for (auto _ : state) {
        if (!bench.error.empty())
            break;
        state.SetIterationTime(bench.openNext());
    }
    if (!bench.error.empty())
        state.SkipWithError(bench.error.c_str());
}

// Registered first: it must be the process's first open.
void FirstOpenAfterTheStart(benchmark::State& state) {
    run(state);
}
BENCHMARK(FirstOpenAfterTheStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void OpenAnotherFile(benchmark::State& state) {
    run(state);
}
BENCHMARK(OpenAnotherFile)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrin

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sounds are played as on a machine without a sound server: no waiting for them.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        qputenv("PULSE_SERVER", "unix:/nonexistent/tavrin-bench");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
