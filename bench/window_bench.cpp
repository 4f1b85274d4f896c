// Opening a creature of about 10 KB through the open button and showing it, in a window that
// has started once; the sounds are silent.

#include "model/byte_access.h"
#include "platform/qt_text.h"
#include "shell/frm_main.h"
#include "shell/start_up.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavrin {
namespace {

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A real creature of 10528 bytes when the corpus is there, else one of that size made here.
std::filesystem::path creatureFile(const std::filesystem::path& folder) {
    const std::filesystem::path real =
        std::filesystem::path(TAVRIN_CORPUS_DIR) / "cre" / "angelo_adkaede.cre";
    if (std::filesystem::exists(real))
        return real;
    std::string bytes(10528, '\0');
    bytes.replace(0, 8, "CRE V1.0");
    const auto file = folder / "bench.cre";
    write(file, bytes);
    return file;
}

// A table whose one string names the creature's references as best it can.
void writeTable(const std::filesystem::path& file) {
    std::string table(18 + 26, '\0');
    table.replace(0, 8, "TLK V1  ");
    writeNumber(table, 10, 4, 1);
    writeNumber(table, 14, 4, 18 + 26);
    writeNumber(table, 18 + 18, 4, 0);
    writeNumber(table, 18 + 22, 4, 5);
    write(file, table + "Kaede");
}

void OpenAndShowACreature(benchmark::State& state) {
    const auto game = std::filesystem::temp_directory_path() / "tavrin-window-bench";
    std::filesystem::create_directories(game / "Characters");
    writeTable(game / "Dialog.tlk");
    const auto creature = creatureFile(game);

    testing::ScriptedUi ui;
    testing::FakePlatform platform;
    platform.lookup.GameDirectory = game;
    StartUp startUp(ui, platform, toPath(QCoreApplication::applicationDirPath()));
    ui.answerMessage(MessageAnswer::Ok); // the start-up warning
    if (!startUp.run()) {
        state.SkipWithError("the start-up ended the program");
        return;
    }
    FrmMain& window = startUp.window();
    window.show();
    QWidget* open = window.findChild<QWidget*>(QStringLiteral("imgOpenBut"));
    const QString file = pathText(creature);
    const auto openOnce = [&] {
        ui.answerFile(file);
        QTest::mouseClick(open, Qt::LeftButton);
    };
    openOnce(); // warm: the first open fills every cache
    for (auto _ : state)
        openOnce();
    if (!ui.allAnswersUsed())
        state.SkipWithError("a dialog was not asked for");
    const auto* current = window.findChild<QLabel*>(QStringLiteral("lblCurrent"));
    if (current->text() != QStringLiteral("File Being Edited: ") + QFileInfo(file).fileName())
        state.SkipWithError("the creature was not opened");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(creature));
}
BENCHMARK(OpenAndShowACreature)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrin

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
