// Appending to Dialog.tlk against a plain flushed copy, reading references, reading a creature,
// reading and writing a creature's fixed fields against every one of its sections.
// The tables are made in the temporary folder ($TMPDIR); keep it on a real disk.

#include "model/byte_access.h"
#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/creature_sections.h"
#include "model/dialog_tlk.h"
#include "model/file_system.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavrin {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kTextLength = 40;
constexpr std::size_t kBlock = 65536;

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "tavrin-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// A table of about `mebibytes` MiB, written in pieces so that making it takes little memory.
std::filesystem::path tableOf(std::size_t mebibytes) {
    static std::map<std::size_t, std::filesystem::path> made;
    if (auto found = made.find(mebibytes); found != made.end())
        return found->second;
    const auto path = benchFolder() / ("Dialog-" + std::to_string(mebibytes) + ".tlk");
    const auto count = static_cast<std::uint32_t>(mebibytes * kMiB / (26 + kTextLength));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string header(18, '\0');
    header.replace(0, 8, "TLK V1  ");
    writeNumber(header, 10, 4, count);
    writeNumber(header, 14, 4, 18 + 26 * count);
    out.write(header.data(), 18);
    std::string entries;
    for (std::uint32_t r = 0; r < count; ++r) {
        std::string entry(26, '\0');
        entry[0] = 1;
        writeNumber(entry, 18, 4, static_cast<std::uint32_t>(r * kTextLength));
        writeNumber(entry, 22, 4, kTextLength);
        entries += entry;
        if (entries.size() >= kBlock || r + 1 == count) {
            out.write(entries.data(), static_cast<std::streamsize>(entries.size()));
            entries.clear();
        }
    }
    const std::string text(kTextLength, 't');
    for (std::uint32_t r = 0; r < count; ++r)
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // On disk before any timing: otherwise the first flush measured also writes the new table.
    ::sync();
    made[mebibytes] = path;
    return path;
}

// Peak resident memory since the last reset, in KiB (Linux).
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6));
    return 0;
}

void BM_AppendTwoTexts(benchmark::State& state) {
    const auto table = tableOf(static_cast<std::size_t>(state.range(0)));
    const std::vector<std::string> texts = {"Xzar the Necromancer", "Xzar"};
    resetPeakMemory();
    for (auto _ : state) {
        const auto appended = appendTexts(table, texts);
        if (!appended)
            state.SkipWithError(appended.error().boxText().c_str());
    }
    state.counters["peak_KiB"] = peakMemoryKiB();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) *
                            static_cast<std::int64_t>(kMiB));
}

// The same file copied through the same buffer size, flushed and renamed the same way.
void BM_PlainFlushedCopy(benchmark::State& state) {
    const auto table = tableOf(static_cast<std::size_t>(state.range(0)));
    const auto copy = benchFolder() / "copy.tlk";
    FileSystem& fs = realFileSystem();
    std::vector<char> buffer(kBlock);
    resetPeakMemory();
    for (auto _ : state) {
        auto in = openForReading(fs, table);
        auto out = SafeReplacement::begin(fs, copy);
        if (!in || !out) {
            state.SkipWithError("cannot open");
            break;
        }
        for (std::uint64_t at = 0;;) {
            auto got = fs.readAt(in->file.handle(), at, buffer);
            if (!got || *got == 0)
                break;
            (void)out->write(std::span<const char>(buffer.data(), *got));
            at += *got;
        }
        if (!out->commit())
            state.SkipWithError("cannot replace");
    }
    state.counters["peak_KiB"] = peakMemoryKiB();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) *
                            static_cast<std::int64_t>(kMiB));
}

void BM_ReadTwoReferences(benchmark::State& state) {
    const auto table = tableOf(static_cast<std::size_t>(state.range(0)));
    const std::vector<std::uint32_t> references = {
        0, static_cast<std::uint32_t>(
               static_cast<std::size_t>(state.range(0)) * kMiB / (26 + kTextLength) - 1)};
    for (auto _ : state) {
        auto texts = readTexts(table, references);
        benchmark::DoNotOptimize(texts);
    }
}

// A creature file of 10 KB: the block, 20 items, the slot table, effects behind them.
std::filesystem::path creatureOf10KB() {
    const auto path = benchFolder() / "creature.cre";
    std::string bytes(10240, '\0');
    bytes.replace(0, 8, "CRE V1.0");
    writeNumber(bytes, 8, 4, 0);
    writeNumber(bytes, 12, 4, 1);
    bytes[0x53] = 2;
    constexpr std::uint32_t items = 724;
    constexpr std::uint32_t count = 20;
    writeNumber(bytes, 0x2B8, 4, items + 20 * count);
    writeNumber(bytes, 0x2BC, 4, items);
    writeNumber(bytes, 0x2C0, 4, count);
    for (std::uint32_t i = 0; i < count; ++i)
        bytes.replace(items + 20 * i, 8, i % 2 ? "SW1H99AB" : "POTN08\0\0");
    for (std::uint32_t k = 0; k < 38; ++k) {
        const std::uint32_t at = items + 20 * count + 2 * k;
        bytes[at] = static_cast<char>(k < count ? k : 0xFF);
        bytes[at + 1] = static_cast<char>(k < count ? 0 : 0xFF);
    }
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void BM_ReadCreatureFile10KB(benchmark::State& state) {
    const auto creature = creatureOf10KB();
    const auto table = tableOf(1);
    DialogTlk tlk;
    for (auto _ : state) {
        auto opened = readCharacterFile(creature, table, tlk);
        if (!opened || tlk.TlkFailed)
            state.SkipWithError("cannot read the creature");
        benchmark::DoNotOptimize(opened);
    }
}

// The largest creature of the corpus, copied into the bench folder (empty when it is absent).
std::filesystem::path largestCorpusCreature() {
    std::filesystem::path largest;
    std::uintmax_t size = 0;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TAVRIN_CORPUS_DIR) / "cre", ec))
        if (entry.path().extension() != ".md" && entry.file_size() > size) {
            size = entry.file_size();
            largest = entry.path();
        }
    if (largest.empty())
        return {};
    const auto copy = benchFolder() / "largest.cre";
    std::filesystem::copy_file(largest, copy, std::filesystem::copy_options::overwrite_existing,
                               ec);
    // The corpus is read-only; a save is written like the file it comes from.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove(benchFolder() / "saved.cre", ec);
    return ec ? std::filesystem::path() : copy;
}

// Open, change one fixed field, save: what every save did before the sections were written.
// With `everySection`, the save also changes an entry of every section and adds an effect, so
// that every section is laid out again.
void readAndWrite(benchmark::State& state, bool everySection) {
    const auto creature = largestCorpusCreature();
    if (creature.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const auto saved = benchFolder() / "saved.cre";
    const auto table = tableOf(1);
    DialogTlk tlk;
    for (auto _ : state) {
        auto opened = readCharacterFile(creature, table, tlk);
        if (!opened) {
            state.SkipWithError("cannot read the creature");
            break;
        }
        SaveRequest request{creature, saved, opened->kind, opened->record, table};
        prepareForSaving(request.record, opened->kind);
        request.record.Gold += 1;
        if (everySection) {
            CreatureSections& sections = request.record.Sections;
            sections.setProficiency(90, 3);
            sections.addKnownSpell("SPWI112", SpellType::Wizard, 1);
            sections.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
            for (int slot = 0; slot < kItemSlotCount; ++slot)
                if (sections.addItem(slot, "POTN08"))
                    break;
        }
        if (!saveCharacterFile(request, tlk, {}))
            state.SkipWithError("cannot save the creature");
    }
}

void BM_FixedFieldsReadWrite(benchmark::State& state) {
    readAndWrite(state, false);
}

void BM_EverySectionReadWrite(benchmark::State& state) {
    readAndWrite(state, true);
}

// One effect added to the largest creature, laid out in memory: one pass over its bytes.
void BM_AddOneEffect(benchmark::State& state) {
    const auto creature = largestCorpusCreature();
    if (creature.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    std::string file(static_cast<std::size_t>(std::filesystem::file_size(creature)), '\0');
    std::ifstream(creature, std::ios::binary)
        .read(file.data(), static_cast<std::streamsize>(file.size()));
    const CreatureSections read = readSections(file, 0);
    for (auto _ : state) {
        CreatureSections edited = read;
        edited.setProficiency(90, 3);
        auto laidOut = layOutSections(file, 0, edited);
        benchmark::DoNotOptimize(laidOut);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.size()));
}

BENCHMARK(BM_AppendTwoTexts)
    ->Arg(1)
    ->Arg(16)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainFlushedCopy)
    ->Arg(1)
    ->Arg(16)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadTwoReferences)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCreatureFile10KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedFieldsReadWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EverySectionReadWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AddOneEffect)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tavrin

BENCHMARK_MAIN();
