/*
 * Checks the package export-rvh writes: a header, the creature file byte for byte, then its name
 * twice. The tests run the command on a creature and hand the result to expectPackage, which works
 * out the offsets from the lengths of file and name and compares the header with them. Refused
 * runs are checked by status, message and the files left in the folder.
 */
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

using ExportRvh = CliTest;

// The package of a creature file: the 53-byte header, the file, the name twice.
void expectPackage(const std::string& package, const std::string& creature, std::string_view title,
                   std::string_view name) {
    const auto length = static_cast<std::int64_t>(creature.size());
    const auto n = static_cast<std::int64_t>(name.size());
    // The size is asserted first, so that the reads below stay inside the package. For a creature
    // of 1000 bytes named Imoen the first name starts at 1053, the second at 1058, and the package
    // ends at 1063, a number the header holds at both 24 and 32.
    ASSERT_EQ(package.size(), static_cast<std::size_t>(53 + length + 2 * n));
    EXPECT_EQ(numberAt(package, 0, 2), 53);
    EXPECT_EQ(numberAt(package, 2, 2), 0);
    EXPECT_EQ(numberAt(package, 4, 4), length);
    EXPECT_EQ(numberAt(package, 8, 4), 53 + length);
    EXPECT_EQ(numberAt(package, 12, 4), n);
    EXPECT_EQ(numberAt(package, 16, 4), 53 + length + n);
    EXPECT_EQ(numberAt(package, 20, 4), n);
    EXPECT_EQ(numberAt(package, 24, 4), 53 + length + 2 * n);
    EXPECT_EQ(numberAt(package, 32, 4), 53 + length + 2 * n);
    // The title is cut to 12 bytes or filled up with zeros: imoen.cre gets three of them, while
    // a_long_file_name.cre becomes a_long_file_ with no zero after it.
    std::string titleField(title.substr(0, 12));
    titleField.resize(12, '\0');
    EXPECT_EQ(package.substr(40, 12), titleField);
    EXPECT_EQ(package[52], '\x01');
    EXPECT_EQ(package.substr(53, creature.size()), creature);
    EXPECT_EQ(package.substr(creature.size() + 53), std::string(name) + std::string(name));
}

TEST_F(ExportRvh, WritesThePackageOfTheFileOnDiskAndPrintsItsPath) {
    const std::string creature = creatureFile(sampleCreature());
    const auto file = write("imoen.cre", creature);
    struct Case {
        const char* chosen;
        const char* package;
    };
    const Case cases[] = {
        {"imoen.rvh", "imoen-c.rvh"}, {"imoen.cre", "imoen-c.rvh"},
        {"pack", "pack-c.rvh"}, // no extension: the suffix is appended
        {"keep-C.rvh", "keep-C.rvh"}, {"keep-c.rvh", "keep-c.rvh"},
    };
    for (const Case& c : cases) {
        const auto run = runInGame({"export-rvh", file.string(), (dir / c.chosen).string()});
        ASSERT_EQ(run.status, 0) << c.chosen << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, (dir / c.package).string() + "\n");
        expectPackage(readFile(dir / c.package), creature, "imoen.cre", "Imoen");
        // The first two cases give the same path, so a package left here could let the second pass
        // without writing one.
        fs::remove(dir / c.package);
    }
    // A package that cannot be written.
    const auto run = runInGame({"export-rvh", file.string(), (dir / "no" / "x.rvh").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "RVH Export Error...try again.\n" + (dir / "no" / "x-c.rvh").string() + ": " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message() + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(file), creature);
}

TEST_F(ExportRvh, PutsTheNameAsTheReaderTakesIt) {
    CreatureBlock block = sampleCreature();
    block.i32(0x0C, 3); // "Café € "q"\n" in Windows-1252
    const std::string creature = creatureFile(block);
    const auto file = write("a_long_file_name.cre", creature);
    const auto run = runInGame({"export-rvh", file.string(), (dir / "x.rvh").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The name goes in as the table's own bytes, with quotes and line break unescaped: 11 bytes
    // here, where UTF-8 would take 14.
    expectPackage(readFile(dir / "x-c.rvh"), creature, "a_long_file_name.cre",
                  "Caf\xe9 \x80 \"q\"\n");
}

TEST_F(ExportRvh, RefusesACharacterFileAndAMissingTable) {
    const auto chr = write("ajantis.chr", characterFile(sampleCreature(), "Ajantis"));
    const auto refused = runInGame({"export-rvh", chr.string(), (dir / "x.rvh").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Only a creature file can be exported to RVH.\n");

    const auto file = write("imoen.cre", creatureFile(sampleCreature()));
    // runCli lets the test name the game folder itself: dir holds the folder game but no
    // Dialog.tlk of its own.
    const auto noTable = runCli(
        {"export-rvh", file.string(), (dir / "x.rvh").string(), "--game", dir.path().string()});
    EXPECT_EQ(noTable.status, 1);
    EXPECT_TRUE(
        noTable.err.ends_with("\nDialog.tlk in " + dir.path().string() +
                              ": No such file or directory.\nRVH Export Error...try again.\n"))
        << noTable.err;

    const auto notCreature =
        runInGame({"export-rvh", (dir / "none.cre").string(), (dir / "x.rvh").string()});
    EXPECT_EQ(notCreature.status, 1);
    EXPECT_EQ(notCreature.err, "This is not a BG2 Character or Creature File.\n");
    // There is no x-c.rvh in the list: none of the three refused runs left a package or a
    // temporary file.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ajantis.chr", "game", "imoen.cre"}));
}

TEST_F(ExportRvh, PacksEveryCorpusCreatureByteForByte) {
    SKIP_WITHOUT_CORPUS();
    // Plain texts, so that show's JSON string is the name between its quotes.
    writeFile(tlk, TlkBuilder().text("Zero").text("One").text("Two").bytes());
    for (const auto& entry : fs::directory_iterator(corpusFolder() / "cre")) {
        const auto run = runInGame({"export-rvh", entry.path().string(), (dir / "c.rvh").string()});
        ASSERT_EQ(run.status, 0) << entry.path() << run.err;
        // The expected name comes from show, a separate command reading the same creature, since
        // the corpus files bring no list of names.
        const std::string shown =
            shownValues(runInGame({"show", entry.path().string()}).out)["Name"];
        // Both quotes must be there: with a shorter string size() - 2 would wrap around to a huge
        // count.
        ASSERT_GE(shown.size(), 2u) << entry.path();
        expectPackage(readFile(dir / "c-c.rvh"), readFile(entry.path()),
                      entry.path().filename().string(), shown.substr(1, shown.size() - 2));
    }
}

} // namespace
} // namespace tavrin::testing
