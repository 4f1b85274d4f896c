/*
 * Checks what show prints for a single file, what it tells on the error stream and which status it
 * returns. Most tests build the bytes of a file, write it to the test's folder, run the program
 * and read the output back, with keysOf for the order of the fields and shownValues for their
 * values. A game table that cannot be found leaves the status at 0 and costs at most the name,
 * while a file that is refused gives status 1 and no output.
 */
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

// The list is compared in order and in full, for creature and character files alike. A field that
// does not apply is therefore printed as null and not left out, as InnerSignature is for a plain
// creature. A new field needs its place here and a value in the expected map of
// PrintsEveryFieldOfACreatureFile.
const std::vector<std::string> kKeys = {"Signature",
                                        "InnerSignature",
                                        "CreBase",
                                        "Name",
                                        "LongNameRef",
                                        "ShortNameRef",
                                        "XpWorth",
                                        "Experience",
                                        "Gold",
                                        "StateFlags",
                                        "CurrentHp",
                                        "MaxHp",
                                        "AnimationId",
                                        "SmallPortrait",
                                        "LargePortrait",
                                        "Reputation",
                                        "HideInShadows",
                                        "ArmorClass",
                                        "Thac0",
                                        "Attacks",
                                        "SavingThrows",
                                        "Resistances",
                                        "DetectIllusion",
                                        "SetTraps",
                                        "Lore",
                                        "ThiefSkills",
                                        "Proficiencies",
                                        "Levels",
                                        "Sex",
                                        "Strength",
                                        "StrengthBonus",
                                        "Intelligence",
                                        "Wisdom",
                                        "Dexterity",
                                        "Constitution",
                                        "Charisma",
                                        "RacialEnemy",
                                        "Specialty",
                                        "EnemyAlly",
                                        "General",
                                        "Race",
                                        "ClassCode",
                                        "Gender",
                                        "Alignment",
                                        "ItemsOffset",
                                        "ItemCount",
                                        "SlotItems",
                                        "ItemCodes",
                                        "ItemStacks",
                                        "ItemSlots",
                                        "Items",
                                        "KnownSpells",
                                        "SpellMemorization",
                                        "MemorizedSpells",
                                        "Effects",
                                        "BG2Proficiencies",
                                        "SectionsProblem"};

// Takes the keys in the order shownFields gives them. The map compared in the tests sorts its
// keys, so it cannot tell a change of order; this list can.
std::vector<std::string> keysOf(const std::string& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : shownFields(json))
        keys.push_back(key);
    return keys;
}

// Builds the text of the SlotItems field from its first words. The rest up to 38 is filled with
// -1, so {1, -1, 0} gives those three and then 35 times -1, and an empty list gives 38 times -1.
std::string slotWords(std::vector<int> first) {
    first.resize(38, -1);
    std::string json = "[";
    // A size of 1 means that only the bracket is there, so the first word gets no comma before it.
    for (const int word : first)
        json += (json.size() > 1 ? ", " : "") + std::to_string(word);
    return json + "]";
}

using Show = CliTest;

TEST_F(Show, PrintsEveryFieldOfACreatureFile) {
    const auto run =
        runInGame({"show", write("imoen.cre", creatureFile(sampleCreature())).string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("{\n") && run.out.ends_with("\n}\n")) << run.out;
    EXPECT_EQ(keysOf(run.out), kKeys);
    // The whole map has to match, so a missing or additional field fails too. Values are raw JSON
    // text, quotes included; Items and BG2Proficiencies are expected as their opening bracket
    // alone. Some numbers pin the sign: StateFlags is 0x80000001 read as a signed 32-bit value,
    // while RacialEnemy 255 and EnemyAlly 128 are more than a signed byte can hold.
    const std::map<std::string, std::string> expected = {
        {"Signature", "\"CRE V1.0\""},
        {"InnerSignature", "null"},
        {"CreBase", "0"},
        {"Name", "\"Imoen\""}, // ShortNameRef 0
        {"LongNameRef", "1"},
        {"ShortNameRef", "0"},
        {"XpWorth", "-20"},
        {"Experience", "240000"},
        {"Gold", "1234567"},
        {"StateFlags", "-2147483647"},
        {"CurrentHp", "35"},
        {"MaxHp", "-36"},
        {"AnimationId", "57856"}, // 0xE200, a 32-bit value
        {"SmallPortrait", "\"SMALLS\""},
        {"LargePortrait", "\"LARGEPIC\""},
        {"Reputation", "10"},
        {"HideInShadows", "0"},
        {"ArmorClass", "-5"},
        {"Thac0", "19"},
        {"Attacks", "2"},
        {"SavingThrows", "[50, 51, 52, 53, 54]"},
        // Signed bytes: 200 is -56.
        {"Resistances", "[-56, -55, -54, -53, -52, -51, -50, -49, -48, -47, -46]"},
        {"DetectIllusion", "0"},
        {"SetTraps", "0"},
        {"Lore", "77"},
        {"ThiefSkills", "[90, 91, 92, 93]"},
        {"Proficiencies", "[1, 2, 3, 4, 5, 6, 7, 8]"},
        {"Levels", "[11, 12, 13]"},
        {"Sex", "0"},
        {"Strength", "18"},
        {"StrengthBonus", "100"},
        {"Intelligence", "17"},
        {"Wisdom", "16"},
        {"Dexterity", "15"},
        {"Constitution", "14"},
        {"Charisma", "13"},
        {"RacialEnemy", "255"},
        {"Specialty", "-2"},
        {"EnemyAlly", "128"},
        {"General", "4"},
        {"Race", "5"},
        {"ClassCode", "12"},
        {"Gender", "1"},
        {"Alignment", "51"},
        {"ItemsOffset", "800"},
        {"ItemCount", "2"},
        {"SlotItems", slotWords({1, -1, 0})},
        // The charge count of "SW1H99" items is at entry offset 12, in upper case only.
        {"ItemCodes", "[\"SW1H99AB\", \"sw1h99cd\"]"},
        {"ItemStacks", "[7, 3]"},
        // The fixture names no slot table of its own: the sections are read-only.
        {"ItemSlots", "[]"},
        {"Items", "["},
        {"KnownSpells", "[]"},
        {"SpellMemorization", "[]"},
        {"MemorizedSpells", "[]"},
        {"Effects", "[]"},
        {"BG2Proficiencies", "{"},
        {"SectionsProblem", "\"the item slots lie inside the creature's header\""},
    };
    EXPECT_EQ(shownValues(run.out), expected);
}

TEST_F(Show, PrintsACharacterFileWithItsHeaderName) {
    CreatureBlock block = sampleCreature();
    // The two offsets belong together: 900 - 80 = 820. Moving the items means moving the slot
    // words by the same amount.
    block.items(900, {}).slotWords(820, {});
    // The length of 11 counts seven letters, the zero byte and the three letters after it. Without
    // it the string would end at the zero byte, and the test could not show that the name stops
    // there.
    const auto file = write("ajantis.chr", characterFile(block, std::string("Ajantis\0xyz", 11)));
    const auto run = runInGame({"show", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto values = shownValues(run.out);
    EXPECT_EQ(keysOf(run.out), kKeys);
    EXPECT_EQ(values.at("Signature"), "\"CHR V2.0\"");
    EXPECT_EQ(values.at("InnerSignature"), "\"CRE V1.0\"");
    // The creature inside a character file starts at byte 100, where RefusesWhatTheReaderRefuses
    // puts its wrong inner signature.
    EXPECT_EQ(values.at("CreBase"), "100");
    EXPECT_EQ(values.at("Name"), "\"Ajantis\"");
    // The name comes from the character's header, so both table references are null, although the
    // block still holds numbers at their places.
    EXPECT_EQ(values.at("LongNameRef"), "null");
    EXPECT_EQ(values.at("ShortNameRef"), "null");
    EXPECT_EQ(values.at("Strength"), "18");
    EXPECT_EQ(values.at("ItemCount"), "0");
    EXPECT_EQ(values.at("ItemCodes"), "[]");
    EXPECT_EQ(values.at("ItemStacks"), "[]");
    // A character's slot words stand 80 bytes before its items.
    EXPECT_EQ(values.at("SlotItems"), slotWords({}));
}

TEST_F(Show, TakesACreaturesNameFromTheTableAsTheReaderDoes) {
    struct Case {
        std::int32_t longRef, shortRef;
        const char* name;
    };
    // A short reference of 0 or more is used even when the long one names another text. Only a
    // negative short reference turns to the long one, and the last step then depends on that
    // value: -1 gives the text for none, -3 the text of reference 0.
    const Case cases[] = {
        {1, 0, "\"Imoen\""},
        {0, 1, "\"Imoen the Thief\""},
        {1, -1, "\"Imoen the Thief\""}, // the long name when the short one is negative
        {-1, -1, "\"<No Text>\""},      // -1 is the reference for no text
        {-3, -2, "\"Imoen\""},          // another negative reference asks for reference 0
        {0, 2, "\"\""},
        {0, 5, "\"<Invalid Reference>\""},
        // Windows-1252 text as UTF-8, with JSON's escapes.
        {0, 3, "\"Caf\u00e9 \u20ac \\\"q\\\"\\n\""},
    };
    for (const Case& c : cases) {
        CreatureBlock block = sampleCreature();
        // The long reference is stored at 0x08 and the short one at 0x0C, each as 32 bits.
        block.i32(0x08, c.longRef).i32(0x0C, c.shortRef);
        const auto run = runInGame({"show", write("x.cre", creatureFile(block)).string()});
        EXPECT_EQ(run.status, 0) << run.err;
        // A missing key would give a string of no characters here, which differs from the expected
        // empty name, since that still has its two quotes.
        EXPECT_EQ(shownValues(run.out)["Name"], c.name) << c.longRef << " " << c.shortRef;
    }
}

TEST_F(Show, WithoutATableTellsItsErrorAndShowsAnEmptyName) {
    const auto file = write("imoen.cre", creatureFile(sampleCreature()));
    // runCli is used so that the test can name its own game folder, one that does not exist.
    const auto run = runCli({"show", file.string(), "--game", (dir / "nowhere").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(shownValues(run.out)["Name"], "\"\"");
    EXPECT_EQ(run.err, "There has been an error in the program. The specific information for this "
                       "error is as follows:\nDialog.tlk in " +
                           (dir / "nowhere").string() + ": No such file or directory.\n");
}

// On Windows the game is found in the registry (tests/windows/).
#ifndef _WIN32
TEST_F(Show, FindsTheGameThroughTheWinePrefix) {
    const auto prefix = dir / "prefix";
    const auto installed = prefix / "drive_c" / "BG2";
    std::filesystem::create_directories(installed);
    // The copy has a lower-case name, while the message for a missing table writes Dialog.tlk, so
    // the lookup has to find this spelling too.
    std::filesystem::copy_file(tlk, installed / "dialog.tlk");
    // After the compiler has read the escapes, the file still holds doubled backslashes, which is
    // how Wine writes them in its registry text.
    writeFile(prefix / "system.reg",
              "WINE REGISTRY Version 2\n\n"
              "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\BG2Main.exe] 1\n"
              "\"Path\"=\"C:\\\\BG2\\\\\"\n");
    const auto file = write("imoen.cre", creatureFile(sampleCreature()));
    // No --game is given, so the prefix in the environment is the only lead to the table.
    const auto run = runCli({"show", file.string()}, {{"WINEPREFIX", prefix.string()}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(shownValues(run.out)["Name"], "\"Imoen\"");
}

TEST_F(Show, TheGameLookupsMessageLeavesTheStatusAlone) {
    // A character file brings its own name, so the name can be shown even though no game is found.
    const auto file = write("ajantis.chr", characterFile(sampleCreature(), "Ajantis"));
    // HOME is set as well, because Wine's usual prefix lies below it; otherwise a game installed
    // for the user who runs the tests could be found.
    const auto run = runCli({"show", file.string()}, {{"WINEPREFIX", (dir / "none").string()},
                                                      {"HOME", dir.path().string()}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Baldurs Gate Path Not Found in Registry!\n");
    EXPECT_EQ(shownValues(run.out)["Name"], "\"Ajantis\"");
}
#endif

TEST_F(Show, RefusesWhatTheReaderRefuses) {
    CreatureBlock tooManyItems = sampleCreature();
    // One item more than the 38 words that slotWords writes.
    tooManyItems.items(800, std::vector<Item>(39, Item{"SW1H01", 1, 0}));
    CreatureBlock tooManyAttacks = sampleCreature();
    tooManyAttacks.u8(0x53, 11);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The cases fail at different stages. A wrong signature or a file too short for one gets a
    // message about the kind of file, and the inner signature has a message of its own. The last
    // two have good signatures but a count out of range, which gives the open error. The 800 zero
    // bytes after CRE V1.2 keep that case apart from the three-byte file.
    const Case cases[] = {
        {"wrong inner signature", characterFile(sampleCreature(), "A").replace(100, 8, "CRE V9.9"),
         "This is not a BG2 Character File.\n"},
        {"wrong signature", "CRE V1.2" + std::string(800, '\0'),
         "This is not a BG2 Character or Creature File.\n"},
        {"too short", "CRE", "This is not a BG2 Character or Creature File.\n"},
        {"39 items", creatureFile(tooManyItems), "File Open Error...try again.\n"},
        {"11 attacks", creatureFile(tooManyAttacks), "File Open Error...try again.\n"},
    };
    for (const Case& c : cases) {
        const auto run = runInGame({"show", write("bad.cre", c.bytes).string()});
        EXPECT_EQ(run.status, 1) << c.what;
        // Not even the start of an object may be printed before the refusal.
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(run.err, c.message) << c.what;
    }
    const auto missing = runInGame({"show", (dir / "missing.cre").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "This is not a BG2 Character or Creature File.\n");
    // Showing only reads, so a wrong path must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.cre"));
}

TEST_F(Show, ShowsEveryCorpusCreatureAndRefusesTheOtherGames) {
    // This has to come before the loops, since directory_iterator throws when the folder does not
    // exist.
    SKIP_WITHOUT_CORPUS();
    for (const auto& entry : std::filesystem::directory_iterator(corpusFolder() / "cre")) {
        const auto run = runInGame({"show", entry.path().string()});
        EXPECT_EQ(run.status, 0) << entry.path() << run.err;
        // Real files have to give the same fields in the same order as the built sample, whatever
        // sections they hold.
        EXPECT_EQ(keysOf(run.out), kKeys) << entry.path();
        EXPECT_EQ(shownValues(run.out)["Signature"], "\"CRE V1.0\"") << entry.path();
    }
    // The files in this folder must all be refused; only the status and the empty output are
    // checked, not which message each one gets.
    for (const auto& entry : std::filesystem::directory_iterator(corpusFolder() / "other")) {
        const auto run = runInGame({"show", entry.path().string()});
        EXPECT_EQ(run.status, 1) << entry.path();
        EXPECT_EQ(run.out, "") << entry.path();
    }
}

} // namespace
} // namespace tavrin::testing
