// The game's resource index against the shipped table: loading the index of a game of 40,000
// resources, then the names of a whole inventory of 38 items, beside the same names looked up
// in bg2items.tv. The game is made in the temporary folder ($TMPDIR); keep it on a real disk.

#include "model/game_catalog.h"
#include "model/resource_index.h"
#include "tables/code_tables.h"
#include "tools/make_test_game/large_game.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace tavrin {
namespace {

const std::filesystem::path& largeGame() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "tavrin-bench-game";
        if (!std::filesystem::exists(path / "chitin.key")) {
            if (auto made = testgame::writeLargeGame(path); !made) {
                std::cerr << made.error() << "\n";
                std::abort();
            }
        }
        return path;
    }();
    return folder;
}

void BM_ResourceIndexLoad(benchmark::State& state) {
    const auto& game = largeGame();
    std::size_t count = 0;
    for (auto _ : state) {
        ResourceIndex index = ResourceIndex::load(game);
        count = index.keyResourceCount();
        benchmark::DoNotOptimize(count);
    }
    if (count != 40000)
        state.SkipWithError("the index does not hold 40,000 resources");
}
BENCHMARK(BM_ResourceIndexLoad)->Unit(benchmark::kMillisecond);

// From a loaded index, as the window has it: the BIFFs are opened by the lookup itself.
void BM_InventoryNamesFromGame(benchmark::State& state) {
    const auto& game = largeGame();
    const std::vector<std::string> codes = testgame::inventoryCodes();
    std::size_t named = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameCatalog catalog(ResourceIndex::load(game), game / "dialog.tlk",
                            TextEncoding::Windows1252);
        state.ResumeTiming();
        named = 0;
        for (const auto& entry : catalog.items(codes))
            named += entry && !entry->name.empty() && !entry->description.empty();
        benchmark::DoNotOptimize(named);
    }
    if (named != codes.size())
        state.SkipWithError("not every item was named");
}
BENCHMARK(BM_InventoryNamesFromGame)->Unit(benchmark::kMillisecond);

void BM_InventoryNamesFromShippedTable(benchmark::State& state) {
    ItemCodeTable table;
    if (!LoadItemCodeTable(TAVRIN_SOURCE_DIR "/data/bg2items.tv", table)) {
        state.SkipWithError("bg2items.tv cannot be read");
        return;
    }
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < 38; ++i)
        codes.push_back(table.records[i * table.records.size() / 38].Code);
    for (auto _ : state) {
        std::size_t length = 0;
        for (const std::string& code : codes)
            length += FindItemDescription(table, code).size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_InventoryNamesFromShippedTable)->Unit(benchmark::kMillisecond);

void BM_ShippedTableLoad(benchmark::State& state) {
    for (auto _ : state) {
        ItemCodeTable table;
        benchmark::DoNotOptimize(LoadItemCodeTable(TAVRIN_SOURCE_DIR "/data/bg2items.tv", table));
    }
}
BENCHMARK(BM_ShippedTableLoad)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrin

BENCHMARK_MAIN();
