/*
 * Checks the set command byte by byte: which bytes a pair changes, which pairs are refused, and
 * what happens to the string table when a name changes. The fixture writes a sample creature and
 * keeps its bytes. A test runs the command and compares the result with a copy patched by hand, so
 * a stray change anywhere in the file is caught. Tests of failures also check that the input, the
 * table and the folder are left as they were.
 */
#include "tests/cli/cli_fixture.h"

#include "model/character_writer.h"
#include "model/game_files.h"

#include <algorithm>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// The bytes replace as many bytes as they are long, so a patch must spell out its zero bytes too.
struct Patch {
    std::size_t at; // creature offset
    std::string bytes;
};

// The bytes are taken by value, so the caller's original stays whole for the next case. Each patch
// keeps the length, so later offsets remain valid whatever the order of the list.
std::string patched(std::string bytes, std::size_t base, const std::vector<Patch>& patches) {
    for (const Patch& patch : patches)
        bytes.replace(base + patch.at, patch.bytes.size(), patch.bytes);
    return bytes;
}

// The offsets at which two files of the same length differ.
std::vector<std::size_t> differences(const std::string& a, const std::string& b) {
    // Bytes beyond the shorter file are not compared, so a test that uses this has to check the
    // length as well, or compare the whole files.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            at.push_back(i);
    return at;
}

class Set : public CliTest {
protected:
    // original is declared before file and so is ready when the file is written from it.
    Set() : original(creatureFile(sampleCreature())), file(write("imoen.cre", original)) {}

    std::string original;
    fs::path file;
};

// A save without changes must not rewrite the data in another form, nor touch the table, which is
// rebuilt here from its five texts for comparison. The folder's names show that no temporary file
// is left behind.
TEST_F(Set, WithoutPairsSavesTheFileAsItWasRead) {
    const auto run = runInGame({"set", file.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(tableBytes(), TlkBuilder()
                                .text(kTableTexts[0])
                                .text(kTableTexts[1])
                                .text(kTableTexts[2])
                                .text(kTableTexts[3])
                                .text(kTableTexts[4])
                                .bytes());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "imoen.cre"}));
}

TEST_F(Set, ChangesExactlyTheNamedBytesOfACopy) {
    // Many values sit at the edge of their field, such as -32768 and 32767 for the two hit point
    // fields. ClassCode=18 lets RacialEnemy=9 stand, where ClassCode=1 would have zeroed it.
    // Indexes such as SavingThrows[4] and Levels[2] check that the element's number is added to
    // the field's offset.
    const std::vector<std::string> pairs = {"XpWorth=-1",
                                            "Experience=2147483647",
                                            "Gold=0",
                                            "StateFlags=-2147483648",
                                            "CurrentHp=-32768",
                                            "MaxHp=32767",
                                            "AnimationId=0x7f01",
                                            "SmallPortrait=NEW",
                                            "LargePortrait=EIGHTCHR",
                                            "ArmorClass=-10",
                                            "Thac0=1",
                                            "Attacks=10",
                                            "SavingThrows[4]=0",
                                            "Resistances[10]=-1",
                                            "Lore=0",
                                            "ThiefSkills[0]=1",
                                            "Proficiencies[7]=5",
                                            "Levels[2]=7",
                                            "Strength=3",
                                            "StrengthBonus=0",
                                            "Intelligence=4",
                                            "Wisdom=5",
                                            "Dexterity=6",
                                            "Constitution=7",
                                            "Charisma=8",
                                            "RacialEnemy=9",
                                            "Specialty=16384",
                                            "EnemyAlly=2",
                                            "Race=255",
                                            "ClassCode=18",
                                            "Gender=3",
                                            "Alignment=17"};
    // Outside the window's ranges, these need --unchecked.
    std::vector<std::string> arguments = {"set", file.string(), "--output",
                                          (dir / "copy.cre").string(), "--unchecked"};
    arguments.insert(arguments.end(), pairs.begin(), pairs.end());
    const auto run = runInGame(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    using std::string;
    // Numbers are little-endian: 16384 is 0x4000 and becomes 00 40, and -10 in 16 bits becomes F6
    // FF. Strings with zero bytes give their length, because a plain literal would end at the
    // first zero. Some patches cover neighbours at once: the seven bytes at 0x238 run from
    // Strength to Charisma. No sound reference is listed, although the gender is set.
    const string expected = patched(original, 0,
                                    {{0x14, "\xff\xff\xff\xff"},
                                     {0x18, "\xff\xff\xff\x7f"},
                                     {0x1C, string(4, '\0')},
                                     {0x20, string("\0\0\0\x80", 4)},
                                     {0x24, string("\0\x80", 2)},
                                     {0x26, "\xff\x7f"},
                                     {0x28, "\x01\x7f"},
                                     {0x34, string("NEW\0\0\0\0\0", 8)},
                                     {0x3C, "EIGHTCHR"},
                                     {0x48, "\xf6\xff"},
                                     {0x52, "\x01\x0a"},
                                     {0x58, string(1, '\0')},
                                     {0x63, "\xff"},
                                     {0x66, string("\0\x01", 2)},
                                     {0x75, "\x05"},
                                     {0x236, "\x07"},
                                     {0x238, string("\x03\0\x04\x05\x06\x07\x08", 7)},
                                     {0x241, "\x09"},
                                     {0x246, string("\0\x40", 2)},
                                     {0x270, "\x02"},
                                     {0x237, "\x03"}, // the sex byte beside the gender
                                     {0x272, "\xff\x12"},
                                     {0x275, "\x03"},
                                     {0x27B, "\x11"}});
    // This comparison comes first because, on a failure, it prints the offsets that differ, while
    // the next line would print two whole files. The next line also catches a difference in
    // length.
    EXPECT_EQ(differences(readFile(dir / "copy.cre"), expected), std::vector<std::size_t>{});
    EXPECT_EQ(readFile(dir / "copy.cre"), expected);
    EXPECT_EQ(readFile(file), original);
    // What show prints is what was set.
    const auto shown = shownValues(runInGame({"show", (dir / "copy.cre").string()}).out);
    EXPECT_EQ(shown.at("AnimationId"), "32513");
    EXPECT_EQ(shown.at("SmallPortrait"), "\"NEW\"");
    // The first two levels come from the sample and show that setting Levels[2] left them alone.
    EXPECT_EQ(shown.at("Levels"), "[11, 12, 7]");
}

// The field is read as an unsigned number of 32 bits: 45056 and 0xB000 give the same bytes, and
// 0x1 clears the upper three. All four bytes are patched, so an upper half left over from the
// original would fail the test.
TEST_F(Set, TakesTheWhole32BitAnimationInDecimalOrHexadecimal) {
    const std::pair<const char*, std::string> cases[] = {
        {"AnimationId=0x6000", std::string("\x00\x60\0\0", 4)},
        {"AnimationId=0xB000", std::string("\x00\xb0\0\0", 4)},
        {"AnimationId=45056", std::string("\x00\xb0\0\0", 4)},
        {"AnimationId=0xFFFF", std::string("\xff\xff\0\0", 4)},
        {"AnimationId=0x1", std::string("\x01\0\0\0", 4)},
        {"AnimationId=0xFFFFFFFF", "\xff\xff\xff\xff"},
        {"AnimationId=24832", std::string("\x00\x61\0\0", 4)},
    };
    // Each case starts from the untouched input and overwrites the same output file, so the cases
    // do not build on one another.
    for (const auto& [pair, bytes] : cases) {
        const auto run =
            runInGame({"set", file.string(), "--output", (dir / "a.cre").string(), pair});
        EXPECT_EQ(run.status, 0) << pair << run.err;
        EXPECT_EQ(readFile(dir / "a.cre"), patched(original, 0, {{0x28, bytes}})) << pair;
    }
}

TEST_F(Set, KeepsARacialEnemyForRangersOnly) {
    struct Case {
        const char* pair;
        std::uint8_t racialEnemy;
    };
    // Codes 12 and 18 keep the sample's 255, while code 1 resets the byte to 0. The pair names
    // only the class, so the reset is a side effect of changing it.
    const Case cases[] = {{"ClassCode=12", 255}, {"ClassCode=18", 255}, {"ClassCode=1", 0}};
    for (const Case& c : cases) {
        const auto run =
            runInGame({"set", file.string(), "--output", (dir / "r.cre").string(), c.pair});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string saved = readFile(dir / "r.cre");
        // The last argument asks for an unsigned reading, without which a byte of 255 would come
        // back as -1.
        EXPECT_EQ(numberAt(saved, 0x241, 1, false), c.racialEnemy) << c.pair;
        EXPECT_EQ(numberAt(saved, 0x242, 1, false), 0x5A) << c.pair; // the next byte stays
    }
}

TEST_F(Set, RenamesACreatureByAppendingToTheTable) {
    struct Case {
        const char* pair;
        const char* appended; // as tlk get prints the two new texts
    };
    // Spaces around a name are trimmed before it is stored. An empty name is a special case, as
    // the two new texts then differ: the first is a fixed text and the second is empty.
    const Case cases[] = {
        {"Name=  Minsc  ", "\"Minsc\"\n\"Minsc\"\n"},
        {"Name=Caf\u00e9", "\"Caf\u00e9\"\n\"Caf\u00e9\"\n"},
        {"Name=", "\"www.tavrin.example\"\n\"\"\n"},
    };
    for (const Case& c : cases) {
        // The count is read anew for each case, since the output is a separate file but the table
        // is shared and grows by two every time: 5, then 7, then 9. The old count is also the
        // number of the first new text.
        const auto count = static_cast<std::int32_t>(numberAt(tableBytes(), 10, 4));
        const auto run =
            runInGame({"set", file.string(), "--output", (dir / "n.cre").string(), c.pair});
        ASSERT_EQ(run.status, 0) << c.pair << run.err;
        EXPECT_EQ(run.err, "Updating DIALOG.TLK\n");
        const std::string saved = readFile(dir / "n.cre");
        EXPECT_EQ(numberAt(saved, 0x08, 4), count) << c.pair;
        EXPECT_EQ(numberAt(saved, 0x0C, 4), count + 1) << c.pair;
        // The two references are below 256 before and after, so only their low bytes can differ.
        EXPECT_EQ(differences(saved, original), (std::vector<std::size_t>{8, 12})) << c.pair;
        const auto texts =
            runCli({"tlk", "get", tlk.string(), std::to_string(count), std::to_string(count + 1)});
        EXPECT_EQ(texts.out, c.appended);
    }
}

// The trimmed name is compared with the present one, so " Imoen " counts as no change. Without
// that check every save with a Name pair would lengthen the table by two texts.
TEST_F(Set, TouchesTheTableOnlyWhenTheNameChanges) {
    const std::string before = tableBytes();
    for (const char* pair : {"Name=Imoen", "Name= Imoen "}) {
        const auto run = runInGame({"set", file.string(), pair});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << pair;
        EXPECT_EQ(tableBytes(), before) << pair;
        EXPECT_EQ(readFile(file), original) << pair;
    }
}

TEST_F(Set, WritesACharactersNameAndSoundBytes) {
    CreatureBlock block = sampleCreature();
    // These values match no sound set, so the test can tell whether a save wrote the sounds or
    // left them.
    block.i32(0xBC, 0x01020304).i32(0x12C, 0x0A0B0C0D);
    // The letters behind the zero byte stand for leftovers in the 32-byte name field, and they
    // must be gone after a rename.
    const auto chr = write("ajantis.chr", characterFile(block, std::string("Ajantis\0xyz", 11)));
    const std::string table = tableBytes();
    const auto run = runInGame({"set", chr.string(), "Name=Keldorn Firecam", "Gender=2"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A character file holds its name in its own header, at offset 8, so the table is neither
    // updated nor announced.
    EXPECT_EQ(run.err, "");
    std::string saved = readFile(chr);
    EXPECT_EQ(saved.substr(8, 32), "Keldorn Firecam" + std::string(17, '\0'));
    // The creature inside starts at offset 100, and its own two name references stay at -1.
    EXPECT_EQ(numberAt(saved, 100 + 0x08, 4), -1);
    EXPECT_EQ(numberAt(saved, 100 + 0x0C, 4), -1);
    EXPECT_EQ(numberAt(saved, 100 + 0x275, 1), 2);
    EXPECT_EQ(numberAt(saved, 100 + 0x237, 1), 2); // the sex byte beside the gender
    // The gender changed: 13 whole sound references, raised by 13 for a female character.
    EXPECT_EQ(numberAt(saved, 100 + 0xBC, 4), 108 + 13);
    EXPECT_EQ(numberAt(saved, 100 + 0xC8, 4), 107 + 13);
    EXPECT_EQ(numberAt(saved, 100 + 0x12C, 4), 117 + 13);
    EXPECT_EQ(tableBytes(), table);

    // Without a Name pair the name stays as it is.
    const auto male = runInGame({"set", chr.string(), "Gender=1"});
    ASSERT_EQ(male.status, 0) << male.err;
    saved = readFile(chr);
    EXPECT_EQ(numberAt(saved, 100 + 0xBC, 4), 108);
    EXPECT_EQ(saved.substr(8, 32), "Keldorn Firecam" + std::string(17, '\0'));
    // Another field alone leaves the sounds as they are.
    writeFile(chr, characterFile(block, "Ajantis"));
    ASSERT_EQ(runInGame({"set", chr.string(), "Gold=5"}).status, 0);
    EXPECT_EQ(numberAt(readFile(chr), 100 + 0xBC, 4), 0x01020304);

    // 32 characters at most, zero bytes up to offset 39.
    const std::string longest = "Sir Reginald Fairweather of Bael";
    // This name is exactly 32 characters long and fills the field with no zero byte at its end.
    // The shorter one after it has 24, so eight zeros must wipe out " of Bael".
    ASSERT_EQ(runInGame({"set", chr.string(), "Name=" + longest}).status, 0);
    EXPECT_EQ(readFile(chr).substr(8, 32), longest);
    ASSERT_EQ(runInGame({"set", chr.string(), "Name=Sir Reginald Fairweather"}).status, 0);
    EXPECT_EQ(readFile(chr).substr(8, 32), "Sir Reginald Fairweather" + std::string(8, '\0'));
}

// The window's ranges, with its message; --unchecked takes any value the field holds.
TEST_F(Set, ChecksRangesAsTheWindowDoesUnlessUnchecked) {
    // Each case runs twice, first with the range check and then with --unchecked. The bytes hold
    // for both runs: -21 is EB as a signed byte, and 6000000 is 0x5B8D80, written low byte first.
    const struct {
        const char* pair;
        const char* refusal; // without --unchecked; null: taken
        std::size_t at;
        std::string bytes;
    } cases[] = {
        {"Strength=200", "Must be between 3 to 25!", 0x238, "\xc8"},
        {"Thac0=-8", nullptr, 0x52, "\xf8"}, // a signed byte
        {"Thac0=-21", "Must be between -20 to 20!", 0x52, "\xeb"},
        {"Resistances[4]=-50", nullptr, 0x5D, "\xce"},
        {"SavingThrows[0]=-3", "Must be between 1 to 20!", 0x54, "\xfd"},
        {"HideInShadows=99", nullptr, 0x45, "\x63"},
        {"DetectIllusion=121", "Must be between 0 to 120!", 0x64, "\x79"},
        {"SetTraps=120", nullptr, 0x65, "\x78"},
        {"Gold=6000000", "Must be between 0 to 5000000!", 0x1C, std::string("\x80\x8d\x5b\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        const fs::path out = dir / "out.cre";
        // The case before left its output here, and the check that a refused pair writes nothing
        // would fail on it.
        fs::remove(out);
        const auto checked = runInGame({"set", file.string(), "--output", out.string(), c.pair});
        if (c.refusal != nullptr) {
            EXPECT_EQ(checked.status, 1);
            EXPECT_EQ(checked.err, "Refused \"" + std::string(c.pair) + "\": " + c.refusal + "\n");
            EXPECT_FALSE(fs::exists(out));
        } else {
            EXPECT_EQ(checked.status, 0) << checked.err;
            EXPECT_EQ(readFile(out), patched(original, 0, {{c.at, c.bytes}}));
        }
        const auto unchecked =
            runInGame({"set", file.string(), "--output", out.string(), "--unchecked", c.pair});
        EXPECT_EQ(unchecked.status, 0) << unchecked.err;
        EXPECT_EQ(readFile(out), patched(original, 0, {{c.at, c.bytes}}));
    }
    // --unchecked still needs a value the field holds.
    const auto tooWide = runInGame({"set", file.string(), "--unchecked", "Strength=256"});
    EXPECT_EQ(tooWide.status, 1);
    EXPECT_EQ(tooWide.err, "Refused \"Strength=256\": outside 0 to 255.\n");
    EXPECT_EQ(readFile(file), original);
}

// A failed save says why, under the message box's text: the file and the system's words.
TEST_F(Set, AFailedSaveTellsItsReason) {
    // Neither folder on the way exists, and set does not create them.
    const fs::path missing = dir / "nonexistent" / "dir" / "x.cre";
    const auto run = runInGame({"set", file.string(), "--output", missing.string(), "Gold=5"});
    EXPECT_EQ(run.status, 1);
    // The system's words are asked from the library instead of being written out, since they
    // differ from one platform to another.
    EXPECT_EQ(run.err, "File Save Error...try again.\n" + missing.string() + ": " +
                           std::make_error_code(std::errc::no_such_file_or_directory).message() +
                           "\n");
#ifndef _WIN32
    // This path fails although it names a file and not a missing folder. Only the message's start
    // is compared, as the system's reason for it may vary.
    const auto device = runInGame({"set", file.string(), "--output", "/proc/version", "Gold=5"});
    EXPECT_EQ(device.status, 1);
    EXPECT_TRUE(device.err.starts_with("File Save Error...try again.\n/proc/version"))
        << device.err;
    EXPECT_NE(device.err, run.err);
#endif
    EXPECT_EQ(readFile(file), original);
}

TEST_F(Set, RefusesABadPairNamingItAndWritesNothing) {
    // The character file is needed for the one pair that is refused there but allowed for a
    // creature.
    const auto chr = write("ajantis.chr", characterFile(sampleCreature(), "Ajantis"));
    const std::string character = readFile(chr);
    struct Case {
        std::vector<std::string> pairs;
        std::string refused; // the pair the message names
        bool onCharacter = false;
    };
    // The list goes from unknown or unsettable names, through repeated fields and bad indexes, to
    // malformed and oversized numbers. A field's name must match in case, and of two pairs for one
    // field the second is named. Many numbers are one step too far: 2147483648 for 32 signed bits,
    // -32769 for 16, and 4294967296 for the animation. Hexadecimal is refused for Specialty, and
    // "Strength= 5" shows that numbers are not trimmed as names are.
    const Case cases[] = {
        {{"Foo=1"}, "Foo=1"},
        {{"strength=5"}, "strength=5"},
        {{"Reputation=5"}, "Reputation=5"},
        {{"General=5"}, "General=5"},
        {{"ItemCount=1"}, "ItemCount=1"},
        {{"Signature=CRE V1.0"}, "Signature=CRE V1.0"},
        {{"CreBase=100"}, "CreBase=100"},
        {{"LongNameRef=3"}, "LongNameRef=3"},
        {{"SlotItems[0]=1"}, "SlotItems[0]=1"},
        {{"Strength=10", "Strength=11"}, "Strength=11"},
        {{"Levels[1]=3", "Levels[1]=4"}, "Levels[1]=4"},
        {{"Levels[3]=1"}, "Levels[3]=1"},
        {{"Levels[-1]=1"}, "Levels[-1]=1"},
        {{"Levels[x]=1"}, "Levels[x]=1"},
        {{"Levels=1"}, "Levels=1"},
        {{"Strength[0]=1"}, "Strength[0]=1"},
        {{"Levels[1=1"}, "Levels[1=1"},
        {{"Strength"}, "Strength"},
        {{"=5"}, "=5"},
        {{"Strength=256"}, "Strength=256"},
        {{"Strength=-1"}, "Strength=-1"},
        {{"Strength="}, "Strength="},
        {{"Strength=1.5"}, "Strength=1.5"},
        {{"Strength= 5"}, "Strength= 5"},
        {{"Gold=2147483648"}, "Gold=2147483648"},
        {{"Gold=99999999999999999999999"}, "Gold=99999999999999999999999"},
        {{"CurrentHp=-32769"}, "CurrentHp=-32769"},
        {{"Specialty=0x10"}, "Specialty=0x10"},
        {{"AnimationId=0x"}, "AnimationId=0x"},
        {{"AnimationId=0x123456789"}, "AnimationId=0x123456789"},
        {{"AnimationId=0xGGGG"}, "AnimationId=0xGGGG"},
        {{"AnimationId=-1"}, "AnimationId=-1"},
        {{"AnimationId=4294967296"}, "AnimationId=4294967296"},
        // Outside the window's ranges.
        {{"Strength=200"}, "Strength=200"},
        {{"Thac0=-21"}, "Thac0=-21"},
        {{"Gold=5000001"}, "Gold=5000001"},
        {{"SetTraps=121"}, "SetTraps=121"},
        {{"SmallPortrait=NINECHARS"}, "SmallPortrait=NINECHARS"},
        {{"LargePortrait=\u4e2d"}, "LargePortrait=\u4e2d"},
        {{"Name=\u4e2d"}, "Name=\u4e2d"},
        {{"Name=Sir Reginald Fairweather of Baele"},
         "Name=Sir Reginald Fairweather of Baele",
         true},
        // A good pair beside a bad one is not written either.
        {{"Strength=3", "Wisdom=300"}, "Wisdom=300"},
    };
    const std::string table = tableBytes();
    // The output never comes into being in this loop, so one path serves all cases. After each one
    // both inputs and the table are compared too, since a pair must be refused before anything is
    // written.
    for (const Case& c : cases) {
        const fs::path target = c.onCharacter ? chr : file;
        std::vector<std::string> arguments = {"set", target.string(), "--output",
                                              (dir / "out").string()};
        arguments.insert(arguments.end(), c.pairs.begin(), c.pairs.end());
        const auto run = runInGame(arguments);
        EXPECT_EQ(run.status, 1) << c.refused;
        EXPECT_TRUE(run.err.starts_with("Refused \"" + c.refused + "\": ")) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(dir / "out")) << c.refused;
        EXPECT_EQ(readFile(file), original);
        EXPECT_EQ(readFile(chr), character);
        EXPECT_EQ(tableBytes(), table);
    }
    // A creature's name has no such limit.
    EXPECT_EQ(runInGame({"set", file.string(), "Name=Sir Reginald Fairweather of Baele"}).status,
              0);
}

TEST_F(Set, AFailedAppendStopsTheSaveAndWritesNothing) {
    // The table's entries do not end where its data begins.
    writeFile(tlk, TlkBuilder().text("Imoen").dataOffset(60).bytes() + std::string(16, 'x'));
    const std::string table = tableBytes();
    const auto run =
        runInGame({"set", file.string(), "--output", (dir / "out.cre").string(), "Name=Minsc"});
    EXPECT_EQ(run.status, 1);
    // The order matters: the update is announced, then the table's error is reported, and the
    // failed save comes last.
    EXPECT_TRUE(run.err.starts_with("Updating DIALOG.TLK\nThere has been an error in the program."))
        << run.err;
    // The table as the game folder's lookup names it, and why.
    EXPECT_NE(run.err.find("\nFile Save Error...try again.\n"), std::string::npos) << run.err;
    // The lookup may name the table in either spelling, depending on whether the file system tells
    // upper from lower case.
    EXPECT_TRUE(run.err.ends_with("Dialog.tlk: the string table could not take the name\n") ||
                run.err.ends_with("DIALOG.TLK: the string table could not take the name\n"))
        << run.err;
    EXPECT_EQ(tableBytes(), table);
    EXPECT_EQ(readFile(file), original);
    // The table is appended to before the creature is saved, so a failed append leaves neither an
    // output file nor a temporary one.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "imoen.cre"}));
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    // A directory iterator gives no fixed order, so without the sort a comparison with a written
    // list could fail by chance. Sorting goes by bytes, which puts capitals before small letters
    // and "DIALOG.TLK" before "DIALOGF.TLK".
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

TEST_F(Set, ARenameAppendsToADialogFTlkBesideTheTableFoundInAnyCase) {
    // Five texts, as many as the main table holds, because a rename is refused when the two counts
    // differ.
    const std::vector<std::string> female = {"Imoen", "Imoen die Diebin", "", "Caf\xe9", "Minsc"};
    TlkBuilder femaleTable;
    for (const std::string& text : female)
        femaleTable.text(text);
    const fs::path dialogF = game / "DIALOGF.TLK";
    writeFile(dialogF, femaleTable.bytes());
    const auto run = runInGame({"set", file.string(), "Name=Xan"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Updating DIALOG.TLK\n");
    // One reference serves both tables, so the new texts must land at the same numbers, 5 and 6,
    // in each.
    EXPECT_EQ(numberAt(readFile(file), 0x08, 4), 5);
    EXPECT_EQ(numberAt(readFile(file), 0x0C, 4), 6);
    EXPECT_EQ(tableBytes(), tlkWithAppended(kTableTexts, {"Xan", "Xan"}));
    EXPECT_EQ(readFile(dialogF), tlkWithAppended(female, {"Xan", "Xan"}));
    // No second file in another spelling was created, and none was left over from writing.
    EXPECT_EQ(namesIn(game), (std::vector<std::string>{"DIALOG.TLK", "DIALOGF.TLK"}));
}

TEST_F(Set, ARenameIsRefusedWhenDialogFTlkHoldsAnotherNumberOfEntries) {
    const fs::path dialogF = game / "dialogF.tlk";
    // Two entries against the main table's five: a new text would get number 5 in one and 2 in the
    // other, and no single reference could fit both.
    const std::string female = TlkBuilder().text("Imoen").text("Imoen die Diebin").bytes();
    writeFile(dialogF, female);
    const std::string table = tableBytes();
    const auto run =
        runInGame({"set", file.string(), "--output", (dir / "out.cre").string(), "Name=Xan"});
    EXPECT_EQ(run.status, 1);
    // Named as the game folder's lookup names them (on Windows, as asked for).
    const GameFiles files = classicGameFiles(game);
    ASSERT_TRUE(files.dialogFTlk);
    EXPECT_EQ(run.err,
              "Updating DIALOG.TLK\nThere has been an error in the program. The specific "
              "information for this error is as follows:\n" +
                  files.dialogTlk.string() + " cannot take new texts: it holds 5 entries and " +
                  files.dialogFTlk->string() +
                  " holds 2, and the two tables must hold the same number.\nFile Save "
                  "Error...try again.\n" +
                  files.dialogTlk.string() + ": the string table could not take the name\n");
    // The mismatch is found before either table is written, so neither one is left longer than the
    // other.
    EXPECT_EQ(tableBytes(), table);
    EXPECT_EQ(readFile(dialogF), female);
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "imoen.cre"}));
    EXPECT_EQ(namesIn(game), (std::vector<std::string>{"DIALOG.TLK", "dialogF.tlk"}));
}

TEST_F(Set, ChangesOnlyTheNamedBytesOfEveryCorpusCreature) {
    // Ends the test here as skipped when the collection of creature files is not at hand.
    SKIP_WITHOUT_CORPUS();
    const std::vector<std::string> pairs = {"Strength=3", "Levels[1]=9", "Gold=77", "Alignment=34"};
    for (const auto& entry : fs::directory_iterator(corpusFolder() / "cre")) {
        // Each file is first saved without pairs, and that copy is the base for the comparison.
        // Whatever a save does by itself is then in both files, and only the four pairs can make a
        // difference.
        const auto plain =
            runInGame({"set", entry.path().string(), "--output", (dir / "plain.cre").string()});
        ASSERT_EQ(plain.status, 0) << entry.path() << plain.err;
        std::vector<std::string> arguments = {"set", entry.path().string(), "--output",
                                              (dir / "set.cre").string()};
        arguments.insert(arguments.end(), pairs.begin(), pairs.end());
        const auto set = runInGame(arguments);
        ASSERT_EQ(set.status, 0) << entry.path() << set.err;
        // 77 is 4D and 34 is 22. Gold is patched with all four bytes, because its old value
        // differs from file to file.
        const std::string expected = patched(readFile(dir / "plain.cre"), 0,
                                             {{0x238, "\x03"},
                                              {0x235, "\x09"},
                                              {0x1C, std::string("\x4d\0\0\0", 4)},
                                              {0x27B, "\x22"}});
        EXPECT_EQ(differences(readFile(dir / "set.cre"), expected), std::vector<std::size_t>{})
            << entry.path();
        // The length is checked against the input itself, as the comparison above stops at the end
        // of the shorter file.
        EXPECT_EQ(readFile(dir / "set.cre").size(), fs::file_size(entry.path())) << entry.path();
    }
}

} // namespace
} // namespace tavrin::testing
