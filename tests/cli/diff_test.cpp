/*
 * Runs the diff command on pairs of creatures and compares its exact output, as plain lines and as
 * JSON. The pairs come from creature files, copies edited through the set command or the section
 * model, and characters inside saved games. Status 0 means no difference and 2 a malformed command
 * line. Status 1 covers both differences and files or characters that could not be used, so the
 * tests look at the two streams to tell those apart.
 */
#include "tests/cli/cli_fixture.h"
#include "tests/model/gam_builder.h"

#include "model/creature_sections.h"
#include "model/field_map.h"

namespace tavrin::testing {
namespace {

class Diff : public CliTest {
protected:
    // The base class is built first, so the scratch folder exists by the time write() runs here.
    Diff() : original(write("imoen.cre", creatureFile(sampleCreature()))) {}
    std::filesystem::path original;
};

TEST_F(Diff, TwoEqualFilesDifferInNothing) {
    const auto copy = write("copy.cre", readFile(original));
    const CliRun lines = runInGame({"diff", original.string(), copy.string()});
    EXPECT_EQ(lines.status, 0) << lines.err;
    EXPECT_EQ(lines.out, "");
    const CliRun json = runInGame({"diff", "--json", original.string(), copy.string()});
    EXPECT_EQ(json.status, 0) << json.err;
    // JSON output stays a valid document when nothing differs: an empty array, where the plain
    // form prints nothing at all.
    EXPECT_EQ(json.out, "[]\n");
}

// The file and a copy edited by set: the edited values, with the lists' texts, and the racial
// enemy a ranger's new class clears; nothing else.
TEST_F(Diff, AFileAndItsEditedCopyDifferInTheEditedValues) {
    const auto edited = dir.path() / "edited.cre";
    // Writing to --output leaves the original as it was, so it can serve as the old side of both
    // comparisons.
    const CliRun set = runInGame({"set", original.string(), "--output", edited.string(), "Gold=500",
                                  "ClassCode=1", "Resistances[3]=-50"});
    ASSERT_EQ(set.status, 0) << set.err;

    const CliRun lines = runInGame({"diff", original.string(), edited.string()});
    EXPECT_EQ(lines.status, 1) << lines.err;
    // The lines do not follow the order of the edits: ClassCode was set before Resistances[3] but
    // comes last. The old values come from sampleCreature, where the resistance is the byte 203,
    // read as signed: 203 - 256 = -53. RacialEnemy was not set by hand; it changes with the class.
    EXPECT_EQ(lines.out, "Gold: 1234567 -> 500\n"
                         "Resistances[3]: -53 -> -50\n"
                         "RacialEnemy: 255 -> 0\n"
                         "ClassCode: Ranger -> Mage\n");

    // Here --json follows the files, while the test above puts it before them; both places must
    // work.
    const CliRun json = runInGame({"diff", original.string(), edited.string(), "--json"});
    EXPECT_EQ(json.status, 1) << json.err;
    EXPECT_EQ(json.out,
              "[\n"
              "  {\"Field\": \"Gold\", \"Label\": \"Gold Pieces\", \"Old\": \"1234567\", "
              "\"New\": \"500\"},\n"
              "  {\"Field\": \"Resistances[3]\", \"Label\": \"Acid\", \"Old\": \"-53\", "
              "\"New\": \"-50\"},\n"
              "  {\"Field\": \"RacialEnemy\", \"Label\": \"Racial Enemy\", \"Old\": \"255\", "
              "\"New\": \"0\"},\n"
              "  {\"Field\": \"ClassCode\", \"Label\": \"Class\", \"Old\": \"Ranger\", "
              "\"New\": \"Mage\"}\n"
              "]\n");
}

// Spells memorised and effects no panel edits, in a copy laid out with them.
TEST_F(Diff, ListsMemorisedSpellsAndEffects) {
    // The slot table behind the header, every other section empty behind it.
    CreatureBlock block;
    block.resize(kCreatureHeaderLength + kItemSlotTableSize)
        .i32(kItemSlotsOffsetField, kCreatureHeaderLength);
    // Each section gets the offset just past the slot table and, in the next four bytes, a count
    // of 0. That shared offset is the 804 in the expected output.
    for (const int field : {kKnownSpellsOffsetField, kMemorizationOffsetField,
                            kMemorizedOffsetField, kItemsOffsetField, kEffectsOffsetField})
        block.i32(field, kCreatureHeaderLength + kItemSlotTableSize).i32(field + 4, 0);
    const std::string bytes = creatureFile(block);
    const auto plain = write("plain.cre", bytes);
    CreatureSections sections = readSections(bytes, 0);
    ASSERT_TRUE(sections.editable()) << sections.problem;
    sections.addKnownSpell("SPPR101", SpellType::Priest, 1);
    sections.addMemorizedSpell("SPPR101", SpellType::Priest, 1);
    // An effect starts as zero bytes, so the fields not set below print as 0: power, the first
    // parameter and the duration. The four numbers set here return in the expected line as opcode
    // 101, target 1, second parameter 5 and timing 9.
    SectionEntry effect{std::string(kEffectV1Size, '\0')};
    effect.setNumber(0x00, 2, 101); // immunity to the effect of parameter 2
    effect.setNumber(0x02, 1, 1);
    effect.setNumber(0x08, 4, 5);
    effect.setNumber(0x0C, 1, 9);
    sections.effects.push_back(effect);
    const auto laidOut = layOutSections(bytes, 0, sections);
    // The result is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(laidOut);
    const auto edited = write("edited.cre", *laidOut);

    const CliRun run = runInGame({"diff", plain.string(), edited.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    // The new spell data pushes the items section back by 40 bytes, 804 to 844, so an offset
    // changes although no item did. A list that was empty on one side prints as "(none)".
    EXPECT_EQ(run.out,
              "ItemsOffset: 804 -> 844\n" // the header's field, moved by the spells
              "KnownSpells: (none) -> SPPR101 (priest 1)\n"
              "MemorizedSpells: (none) -> SPPR101 (priest 1)\n"
              "Effects[0]: (none) -> opcode 101, target 1, power 0, parameters 0 and 5, timing "
              "9, duration 0\n");
    // A file with spells and effects must still equal itself, which shows that the lists are
    // compared by content.
    EXPECT_EQ(runInGame({"diff", edited.string(), edited.string()}).status, 0);
}

TEST_F(Diff, ABadCommandLineOrFileIsTold) {
    EXPECT_EQ(runInGame({"diff", original.string()}).status, 2);
    EXPECT_EQ(runInGame({"diff", original.string(), original.string(), "x"}).status, 2);
    EXPECT_EQ(runInGame({"diff", "--json", "--json", original.string(), original.string()}).status,
              2);
    const CliRun missing = runInGame({"diff", original.string(), (dir.path() / "no.cre").string()});
    // The status is the same as for two files that differ; the message and the empty output are
    // what mark a failure.
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.empty());
    EXPECT_EQ(missing.out, "");
}

// A fighter of the strength, its own gold 7, named by reference 4 ("Minsc").
std::string fighter(int strength) {
    // The result of findField is dereferenced unchecked, so the name must be one the field map
    // knows.
    const auto at = [](std::string_view field) { return findField(field)->creatureOffset; };
    // Later writes replace the sample's bytes: the name references at 8 and 12, which were 1 and
    // 0, both become 4.
    return sampleCreature()
        .u8(at("Strength"), static_cast<std::uint8_t>(strength))
        .i32(at("Gold"), 7)
        .i32(8, 4)
        .i32(12, 4)
        .bytes();
}

// Characters of saved games beside each other and beside files: a save of two party members
// (strength 15 and 18, the party's gold 2500) and one character outside the party, its copy,
// and the fighter of strength 15 as a creature file.
class DiffOfSaves : public CliTest {
protected:
    DiffOfSaves() {
        // The order of the calls sets the numbers on the command line: the first member() is
        // --member 1. Both members are named "Kaelis" and share the party's gold, so comparing
        // them leaves Strength as the one difference.
        const std::string gam = GamBuilder()
                                    .member(fighter(15), "Kaelis")
                                    .member(fighter(18), "Kaelis")
                                    .other(fighter(15), "*VICONI")
                                    .gold(2500)
                                    .variables(2)
                                    .bytes();
        // The cases are written with these short words because the real paths are known only once
        // the scratch folder exists.
        words = {{"SAVE", write("BALDUR.gam", gam).string()},
                 {"COPY", write("copy.gam", gam).string()},
                 {"FILE", write("fighter.cre", fighter(15)).string()}};
    }

    std::vector<std::string> commandLine(std::vector<std::string> line) const {
        for (std::string& word : line)
            if (const auto found = words.find(word); found != words.end())
                word = found->second;
        return line;
    }

    std::map<std::string, std::string> words;
};

TEST_F(DiffOfSaves, ComparesMembersOfSavesAndFiles) {
    struct Case {
        std::vector<std::string> line;
        int status;
        std::string out;
        std::string err;
    };
    // A choice belongs to the file named just before it, so each side can have its own. The
    // character outside the party equals FILE although it was stored as "*VICONI": unlike a
    // member's name, that text does not show up as a difference. In the failing cases nothing may
    // reach standard output.
    const std::vector<Case> cases = {
        {{"diff", "SAVE", "--member", "1", "SAVE", "--member", "2"}, 1, "Strength: 15 -> 18\n", ""},
        {{"diff", "SAVE", "--member", "1", "COPY", "--member", "1"}, 0, "", ""},
        {{"diff", "SAVE", "--member", "2", "--json", "COPY", "--member", "1"},
         1,
         "[\n  {\"Field\": \"Strength\", \"Label\": \"Strength\", \"Old\": \"18\", "
         "\"New\": \"15\"}\n]\n",
         ""},
        // A party member's Gold is the party's; one outside the party has its own.
        {{"diff", "FILE", "SAVE", "--member", "1"},
         1,
         "Name: Minsc -> Kaelis\nGold: 7 -> 2500\n",
         ""},
        {{"diff", "SAVE", "--npc", "1", "FILE"}, 0, "", ""},
        {{"diff", "SAVE", "--member", "3", "FILE"},
         1,
         "",
         "The saved game has 2 party members, no number 3.\n"},
        {{"diff", "FILE", "SAVE", "--npc", "2"},
         1,
         "",
         "The saved game has 1 character outside the party, no number 2.\n"},
        {{"diff", "FILE", "--member", "1", "SAVE", "--member", "1"},
         1,
         "",
         "This is not a saved game (its BALDUR.gam does not begin with \"GAMEV2.0\").\n"},
    };
    for (const Case& c : cases) {
        const auto line = commandLine(c.line);
        // Traces the short words, not the scratch paths, so a failure can be matched to its case.
        SCOPED_TRACE(::testing::PrintToString(c.line));
        const CliRun run = runInGame(line);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// A choice before any file, two for one file, a number that is not one or more: the usage.
TEST_F(DiffOfSaves, AMalformedChoiceIsABadCommandLine) {
    // runInGame adds its option at the end, so in the line that stops at --member the next word is
    // "--game", which must not pass as a number. The last two lines have sound choices but the
    // wrong number of files, one and three.
    const std::vector<std::vector<std::string>> lines = {
        {"diff", "--member", "1", "SAVE", "FILE"},
        {"diff", "SAVE", "--member", "1", "--npc", "1", "FILE"},
        {"diff", "SAVE", "--member", "0", "FILE"},
        {"diff", "SAVE", "--member", "x", "FILE"},
        {"diff", "SAVE", "--member"},
        {"diff", "SAVE", "--member", "1"},
        {"diff", "SAVE", "--member", "1", "SAVE", "--member", "2", "FILE"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        const CliRun run = runInGame(commandLine(line));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("Usage: tavrin-cli")) << run.err;
    }
}

} // namespace
} // namespace tavrin::testing
