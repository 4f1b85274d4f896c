// Saved games: listing 200 saves, opening a save's party, and saving a member back against a
// plain flushed copy of the same BALDUR.gam. The saves are made in the temporary folder
// ($TMPDIR); keep it on a real disk.

#include "model/byte_access.h"
#include "model/saved_games.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCreatureSize = 24 * 1024; // about a levelled character with its spells
// Each takes 84 bytes in gam(), so the variables add 1500 x 84 = 126,000 bytes to the file.
constexpr std::size_t kVariables = 1500;

// The first call in a process empties the folder of whatever an earlier run left and creates it;
// later calls only return the same path. Files made by one benchmark therefore stay in place for
// the next.
fs::path benchFolder() {
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / "tavrin-saves-bench";
        fs::remove_all(path);
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// A creature the reader takes: no items, the slot table behind the header, then filler.
std::string creature(int seed) {
    std::string bytes(kCreatureSize, static_cast<char>(seed));
    // The zeros go in before the signature and the header numbers, which lie inside the same 0x2D4
    // bytes. Header fields not set below thus hold zero, not filler.
    bytes.replace(0, 0x2D4, std::string(0x2D4, '\0'));
    bytes.replace(0, 8, "CRE V1.0");
    // The party's seeds 1 to 6 give 11 to 16 here; the others' seeds 11 to 14 give 21 to 24.
    writeNumber(bytes, 0x238, 1, 10 + seed); // Strength
    writeNumber(bytes, 0x2B8, 4, 0x2D4);
    // Thirty-eight slots of two bytes take 76, so 0x2D4 + 76 = 0x320 is the first byte behind the
    // slot table. The count of 0 written next leaves the list there empty.
    writeNumber(bytes, 0x2BC, 4, 0x2D4 + 76);
    writeNumber(bytes, 0x2C0, 4, 0);
    for (std::size_t slot = 0; slot < 38; ++slot)
        writeNumber(bytes, 0x2D4 + 2 * slot, 2, -1);
    return bytes;
}

// A BALDUR.gam of a full party, four characters outside it and the variables of a late game.
std::string gam() {
    std::string file(kGamHeaderSize, '\0');
    file.replace(0, 8, kSavedGameSignature);
    writeNumber(file, kGamPartyGoldOffset, 4, 5000);
    // Writes one group: its offset and count into the header, then a block of blank records, then
    // the creatures behind the block. It keeps positions, not pointers, because each append may
    // move the string's storage.
    const auto characters = [&](std::size_t count, std::size_t offsetField, int seed) {
        writeNumber(file, offsetField, 4, static_cast<std::int64_t>(file.size()));
        writeNumber(file, offsetField + 4, 4, static_cast<std::int64_t>(count));
        const std::size_t records = file.size();
        file.resize(records + count * kGamCharacterRecordSize, '\0');
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t record = records + i * kGamCharacterRecordSize;
            // Must come before the append below: the file's size at this moment is the offset at
            // which creature i will start.
            writeNumber(file, record + 4, 4, static_cast<std::int64_t>(file.size()));
            writeNumber(file, record + 8, 4, static_cast<std::int64_t>(kCreatureSize));
            file.replace(record + kGamRecordName, 6, "Member");
            file += creature(seed + static_cast<int>(i));
        }
    };
    characters(6, 0x20, 1);
    characters(4, 0x30, 11);
    writeNumber(file, 0x38, 4, static_cast<std::int64_t>(file.size()));
    writeNumber(file, 0x3C, 4, kVariables);
    file += std::string(84 * kVariables, 'v');
    return file;
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const fs::path& saveFolders() {
    // The 200 folders, "0000000100-Save 0" to "0000000299-Save 199", share one gam() result. The
    // folder returned is the one above "save", which is what classicSaveFolders is given.
    static const fs::path root = [] {
        const fs::path save = benchFolder() / "game" / "save";
        const std::string bytes = gam();
        for (int i = 0; i < 200; ++i) {
            const fs::path folder =
                save / ("0000000" + std::to_string(100 + i) + "-Save " + std::to_string(i));
            fs::create_directories(folder);
            write(folder / "BALDUR.gam", bytes);
        }
        return benchFolder() / "game";
    }();
    return root;
}

// Writes the file anew at each call, so a benchmark starts from the same bytes even after another
// has saved a member into it.
fs::path oneSave() {
    const fs::path folder = benchFolder() / "one" / "000000001-Bench";
    fs::create_directories(folder);
    write(folder / "BALDUR.gam", gam());
    return folder / "BALDUR.gam";
}

void BM_ListTwoHundredSaves(benchmark::State& state) {
    const auto folders = classicSaveFolders(saveFolders());
    for (auto _ : state) {
        auto saves = listSaves(folders, TextEncoding::Windows1252);
        if (saves.size() != 200)
            state.SkipWithError("not 200 saves");
        benchmark::DoNotOptimize(saves);
    }
}

void BM_OpenTheParty(benchmark::State& state) {
    const fs::path file = oneSave();
    for (auto _ : state) {
        auto game = readSavedGame(file);
        if (!game) {
            state.SkipWithError("cannot read");
            break;
        }
        for (const GamCharacter& member : game->party()) {
            // A new DialogTlk for each member keeps anything the read before left in it from
            // shortening the next one.
            DialogTlk tlk;
            auto record = readMember(*game, member, benchFolder() / "none.tlk", tlk,
                                     TextEncoding::Windows1252);
            if (!record)
                state.SkipWithError("cannot read a member");
            benchmark::DoNotOptimize(record);
        }
    }
}

// One member's Strength and the party's gold, saved back as the window does after its first
// save (the copy of the earlier file kept once) when `keep` is 0, and with the copy when 1.
void BM_SaveAMemberBack(benchmark::State& state) {
    const fs::path file = oneSave();
    auto game = readSavedGame(file);
    DialogTlk tlk;
    // The third of six members, made with seed 3 and so with Strength 13. The request's index
    // below must name this same member.
    auto member = readMember(*game, game->party()[2], benchFolder() / "none.tlk", tlk,
                             TextEncoding::Windows1252);
    int strength = 10;
    for (auto _ : state) {
        MemberSave request;
        request.gam = file;
        request.asRead = &*game;
        request.inParty = true;
        request.index = 2;
        request.record = member->record;
        request.record.PreviousName = request.record.Name;
        // The value flips between 11 and 10, starting with 11 over the stored 13, so each save has
        // a changed Strength to write.
        request.record.Strength = static_cast<std::uint8_t>(strength = strength == 10 ? 11 : 10);
        request.record.Gold = 10000;
        request.creatureGold = member->creatureGold;
        request.tlkPath = benchFolder() / "none.tlk";
        if (state.range(0) == 1) {
            request.backupsFolder = benchFolder() / "backups";
            request.now = static_cast<std::int64_t>(state.iterations());
        }
        auto saved = saveMember(request, tlk, {});
        if (!saved) {
            state.SkipWithError(saved.error().text.c_str());
            break;
        }
        // The next request's asRead then points at the state this save returned; the one read
        // before the loop no longer matches the file.
        game = std::move(saved->game);
    }
    // The library may call this function several times to settle the iteration count, and each
    // call should start without copies. When `keep` is 0 there is no such folder and remove_all
    // does nothing.
    fs::remove_all(benchFolder() / "backups");
}

void BM_FlushedCopyOfTheSameGam(benchmark::State& state) {
    const fs::path file = oneSave();
    const fs::path copy = file.parent_path() / "copy.gam";
    FileSystem& fs = realFileSystem();
    std::vector<char> buffer(65536);
    for (auto _ : state) {
        auto in = openForReading(fs, file);
        auto out = SafeReplacement::begin(fs, copy);
        if (!in || !out) {
            state.SkipWithError("cannot open");
            break;
        }
        // The position is passed in, so it advances by the bytes really read. Ten creatures and
        // the variables alone make 371,760 bytes, at least six reads of 64 KiB, before a read of 0
        // ends the loop.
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
}

BENCHMARK(BM_ListTwoHundredSaves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTheParty)->Unit(benchmark::kMillisecond);
// Wall time is used because a flush spends its time waiting for the disk, which CPU time would
// hardly show.
BENCHMARK(BM_SaveAMemberBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlushedCopyOfTheSameGam)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tavrin

BENCHMARK_MAIN();
