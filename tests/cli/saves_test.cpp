/*
 * Runs the command line on a saved game built in memory, with two party members, one character
 * outside the party and a party purse apart from the creatures' own gold. The fixture writes it
 * into a save folder and keeps its path and bytes. Each test goes through a helper that points
 * both the game and the user's data folder into the test's own directory. The tests then check the
 * printed JSON, or compare the file and its backup with the bytes kept at the start.
 */
#include "tests/cli/cli_fixture.h"
#include "tests/model/gam_builder.h"

#include "model/field_map.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// The offset counts from the start of the creature, so callers add the creature's place in the
// file. The result of the lookup is used unchecked, so the name must be a known field.
std::size_t offsetOf(std::string_view field) {
    return static_cast<std::size_t>(findField(field)->creatureOffset);
}

// A fighter of strength 15 whose own gold is 7, named by reference 4 ("Minsc").
std::string fighter() {
    // The gold of 7 differs from the party's 2500, so a test can tell which of the two was shown.
    return sampleCreature()
        .u8(static_cast<int>(offsetOf("Strength")), 15)
        .i32(static_cast<int>(offsetOf("Gold")), 7)
        .i32(8, 4)
        .i32(12, 4)
        .bytes();
}

class Saves : public CliTest {
protected:
    // The folder's name is a number, a dash and the save's name, and the list prints the last
    // part. The second member has no name in its record, and "*VICONI" is outside the party.
    Saves() {
        const fs::path folder = game / "save" / "000000003-Before the Bridge";
        fs::create_directories(folder);
        gam = folder / "BALDUR.gam";
        original = GamBuilder()
                       .member(fighter(), "Kaelis")
                       .member(fighter(), "")
                       .other(fighter(), "*VICONI")
                       .gold(2500)
                       .variables(3)
                       .journal(2)
                       .bytes();
        writeFile(gam, original);
        writeFile(folder / "BALDUR.bmp", "picture");
    }

    // The list is taken by value because the game option is added to it. XDG_DATA_HOME sends the
    // backups to the test's own data folder, where the tests look for them.
    CliRun runWithData(std::vector<std::string> arguments) const {
        arguments.push_back("--game");
        arguments.push_back(game.string());
        return runCli(arguments, {{"XDG_DATA_HOME", (dir / "data").string()}});
    }

    fs::path gam;
    std::string original;
};

// The party holds the two members in order, the nameless one as an empty string, and leaves out
// the character who is not in it.
TEST_F(Saves, ListsTheSavesWithTheirPartyAsJson) {
    const auto run = runWithData({"saves"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"name\": \"Before the Bridge\", \"kind\": \"save\""),
              std::string::npos)
        << run.out;
    // A member without a name of its own in the record is named by its creature's resource.
    EXPECT_NE(run.out.find("\"party\": [\"Kaelis\", \"\"]"), std::string::npos) << run.out;
}

// Members and other characters are both counted from 1. A member's Gold is the party's 2500, while
// the other character shows the creature's own 7 and takes its name from reference 4.
TEST_F(Saves, ShowsAPartyMemberWithThePartysGold) {
    const auto run = runWithData({"show", gam.string(), "--member", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto values = shownValues(run.out);
    EXPECT_EQ(values.at("Strength"), "15");
    EXPECT_EQ(values.at("Gold"), "2500");
    EXPECT_EQ(values.at("Name"), "\"Kaelis\"");
    const auto other = runWithData({"show", gam.string(), "--npc", "1"});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(shownValues(other.out).at("Gold"), "7");
    EXPECT_EQ(shownValues(other.out).at("Name"), "\"Minsc\"");
}

TEST_F(Saves, SetChangesOnlyTheFieldsAndTheGoldAndKeepsTheEarlierFile) {
    const auto run =
        runWithData({"set", gam.string(), "--member", "1", "Strength=18", "Gold=10000"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string after = readFile(gam);
    ASSERT_EQ(after.size(), original.size());
    // This is 180 + 2 * 352 = 884, where the first member's creature begins.
    const std::size_t creature = 0xB4 + 2 * 0x160; // behind the header and the party's records
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != original[i])
            changed.push_back(i);
    // 2500 is C4 09 and 10000 is 10 27 in little-endian order, so two of the four gold bytes
    // change. The creature's own gold of 7 is not among the changes.
    EXPECT_EQ(changed, (std::vector<std::size_t>{0x18, 0x19, creature + offsetOf("Strength")}));
    EXPECT_EQ(numberAt(after, 0x18, 4), 10000);
    const std::string lead = "The earlier BALDUR.gam is kept in ";
    ASSERT_TRUE(run.out.starts_with(lead)) << run.out;
    // The line ends with the folder's path and a newline, which the last - 1 cuts off.
    const fs::path kept = run.out.substr(lead.size(), run.out.size() - lead.size() - 1);
    EXPECT_EQ(kept.parent_path(),
              dir / "data" / "tavrin" / "save-backups" / "000000003-Before the Bridge");
    EXPECT_EQ(readFile(kept / "BALDUR.gam"), original);
}

TEST_F(Saves, ExportsAMemberAsACharacterFileThatShowReads) {
    const fs::path out = dir / "kaelis.chr";
    const auto run = runWithData({"export-chr", gam.string(), "--member", "1", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto shown = runWithData({"show", out.string()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The exported creature sits behind a header of 100 bytes, which is what CreBase reports.
    EXPECT_EQ(shownValues(shown.out).at("CreBase"), "100");
    EXPECT_EQ(shownValues(shown.out).at("Strength"), "15");
}

TEST_F(Saves, RefusesACharacterThatIsNotThereAndADamagedFile) {
    const auto missing = runWithData({"show", gam.string(), "--member", "3"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "The saved game has 2 party members, no number 3.\n");
    // Number 0 is wrong usage and gives 2, while number 3 could exist in another save and gives 1.
    EXPECT_EQ(runWithData({"show", gam.string(), "--member", "0"}).status, 2);
    // 100 bytes end inside the header, which is 0xB4 = 180 bytes long.
    writeFile(gam, original.substr(0, 100));
    const auto cut = runWithData({"set", gam.string(), "--member", "1", "Strength=18"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("cut short"), std::string::npos) << cut.err;
    EXPECT_EQ(readFile(gam), original.substr(0, 100));
    // The refusal comes before any backup is made, so the data folder does not even exist.
    EXPECT_FALSE(fs::exists(dir / "data"));
}

} // namespace
} // namespace tavrin::testing
