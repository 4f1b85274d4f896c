#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

class Diff : public CliTest {
protected:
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
    EXPECT_EQ(json.out, "[]\n");
}

// The file and a copy edited by set: the edited values, with the lists' texts, and the racial
// enemy a ranger's new class clears; nothing else.
TEST_F(Diff, AFileAndItsEditedCopyDifferInTheEditedValues) {
    const auto edited = dir.path() / "edited.cre";
    const CliRun set = runInGame({"set", original.string(), "--output", edited.string(), "Gold=500",
                                  "ClassCode=1", "Resistances[3]=-50"});
    ASSERT_EQ(set.status, 0) << set.err;

    const CliRun lines = runInGame({"diff", original.string(), edited.string()});
    EXPECT_EQ(lines.status, 1) << lines.err;
    EXPECT_EQ(lines.out, "Gold: 1234567 -> 500\n"
                         "Resistances[3]: -53 -> -50\n"
                         "RacialEnemy: 255 -> 0\n"
                         "ClassCode: Ranger -> Mage\n");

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

TEST_F(Diff, ABadCommandLineOrFileIsTold) {
    EXPECT_EQ(runInGame({"diff", original.string()}).status, 2);
    EXPECT_EQ(runInGame({"diff", original.string(), original.string(), "x"}).status, 2);
    EXPECT_EQ(runInGame({"diff", "--json", "--json", original.string(), original.string()}).status,
              2);
    const CliRun missing = runInGame({"diff", original.string(), (dir.path() / "no.cre").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.empty());
    EXPECT_EQ(missing.out, "");
}

} // namespace
} // namespace tavrin::testing
