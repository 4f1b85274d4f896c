// Backup and restore of a Characters folder of 10 to 3,000 files, side by side with `cp -r`
// of the same folder followed by `sync`: the same ratio at every size shows the cost per file
// is flat. Each run starts from a flushed disk; only the copy itself is timed.

#include "model/backup_run.h"
#include "model/copy_folder.h"
#include "model/file_system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// About the size of a saved character with a few items and spells.
constexpr std::size_t kFileBytes = 4400;

class YesToAll final : public tavrin::BackupPrompts, public tavrin::CopyQuestions {
public:
    bool confirm(const tavrin::BackupMessage&) override { return true; }
    void tell(const tavrin::BackupMessage& message) override { last = message; }
    bool createFolder(const fs::path&) override { return true; }
    tavrin::ReplaceAnswer replaceFile(const fs::path&) override {
        return tavrin::ReplaceAnswer::YesToAll;
    }
    bool copying(std::size_t, std::size_t, const fs::path&) override { return true; }
    void failed(const fs::path&, std::error_code) override {}

    tavrin::BackupMessage last;
};

// A game folder with a Characters folder of `count` files.
class Game {
public:
    explicit Game(int count) {
        root_ = fs::temp_directory_path() /
                ("tavrin-backup-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count));
        fs::remove_all(root_);
        fs::create_directories(characters());
        std::mt19937 random(7);
        std::string bytes(kFileBytes, '\0');
        for (int i = 0; i < count; ++i) {
            for (char& byte : bytes)
                byte = static_cast<char>(random());
            std::ofstream(characters() / ("Character" + std::to_string(i) + ".chr"),
                          std::ios::binary)
                << bytes;
        }
    }
    ~Game() { fs::remove_all(root_); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    fs::path characters() const { return root_ / "Characters"; }
    fs::path backup() const { return root_ / "CharactersBACKUP"; }
    fs::path copy() const { return root_ / "copy"; }

    tavrin::BackupEnd run(tavrin::BackupEnd (*what)(const tavrin::BackupJob&)) {
        tavrin::FileSystem& fs = tavrin::realFileSystem();
        return what({fs, prompts_,
                     [&](const tavrin::CopyRequest& request) {
                         return tavrin::copyFolderFiles(fs, request, prompts_);
                     },
                     characters()});
    }

private:
    fs::path root_;
    YesToAll prompts_;
};

// Times `work` alone, after `prepare` and a flush of everything `prepare` wrote.
template <class Prepare, class Work>
void timed(benchmark::State& state, Prepare prepare, Work work) {
    for (auto _ : state) {
        prepare();
        ::sync();
        const auto start = Clock::now();
        work();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["per_file_us"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

void BM_CpAndSync(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    const std::string command =
        "cp -r '" + game.characters().string() + "' '" + game.copy().string() + "' && sync";
    timed(
        state, [&] { fs::remove_all(game.copy()); },
        [&] {
            if (std::system(command.c_str()) != 0)
                state.SkipWithError("cp failed");
        });
}

void BM_Backup(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    timed(
        state, [&] { fs::remove_all(game.backup()); },
        [&] {
            if (game.run(tavrin::backUpCharacters) != tavrin::BackupEnd::Complete)
                state.SkipWithError("backup not complete");
        });
}

// Over a backup of the same files: each replaced file is kept in previous-<time> first.
void BM_BackupOverBackup(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    timed(
        state,
        [&] {
            fs::remove_all(game.backup());
            game.run(tavrin::backUpCharacters);
        },
        [&] {
            if (game.run(tavrin::backUpCharacters) != tavrin::BackupEnd::Complete)
                state.SkipWithError("backup not complete");
        });
}

// Every file replaced, and kept in replaced-<time> first.
void BM_Restore(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    timed(
        state,
        [&] {
            fs::remove_all(game.backup());
            game.run(tavrin::backUpCharacters);
        },
        [&] {
            if (game.run(tavrin::restoreCharacters) != tavrin::BackupEnd::Complete)
                state.SkipWithError("restore not complete");
        });
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    for (const int count : {10, 100, 1000, 3000})
        benchmark->Arg(count);
    // The run's --benchmark_min_time decides how long each is timed (bench/goals.sh: briefly,
    // with repetitions in turns).
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CpAndSync)->Apply(sizes);
BENCHMARK(BM_Backup)->Apply(sizes);
BENCHMARK(BM_BackupOverBackup)->Apply(sizes);
BENCHMARK(BM_Restore)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
