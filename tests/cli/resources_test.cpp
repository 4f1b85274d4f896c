// The game's own items and spells: items and spells list them, show names them.

#include "model/creature_sections.h"
#include "model/resource_key.h"
#include "model/resource_writer.h"
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// A creature with no items, spells or effects, and its 38 slots empty.
std::string emptyCreature() {
    // The image is a header followed by the slot table and nothing else, which is the least that
    // the item and spell commands below can start from.
    ByteImage image(kCreatureHeaderLength);
    // A reference of -1 at 8 and at 12 leaves the creature without a name from the string table.
    image.put(0, "CRE V1.0").i32(8, -1).i32(12, -1).u8(0x53, 2);
    const std::uint32_t start = kCreatureHeaderLength;
    // Empty sections take up no room, so all five begin where the header ends and share that
    // offset with the slot table.
    for (const int field : {kKnownSpellsOffsetField, kMemorizationOffsetField,
                            kMemorizedOffsetField, kItemsOffsetField, kEffectsOffsetField})
        image.u32(static_cast<std::size_t>(field), start);
    image.u32(kItemSlotsOffsetField, start);
    // Each slot is a signed 16-bit index into the items, with -1 for empty, so slot 37, the last
    // one, lies at start + 74.
    for (std::size_t k = 0; k < kItemSlotCount; ++k)
        image.i16(start + 2 * k, -1);
    image.resize(start + kItemSlotTableSize);
    return image.bytes();
}

// The fixture's game gets a chitin.key with one BIFF of items and spells, and an override
// folder whose long sword is a mod's.
class GameResourcesCli : public CliTest {
protected:
    GameResourcesCli() {
        // A text's position is its reference: 2 is "Long Sword +1" and 5 is "Mod Long Sword". A
        // text put in the middle would rename the items after it.
        const std::vector<std::string> texts = {
            "Imoen",         "Long Sword",     "Long Sword +1", "Two-Handed Sword",
            "Magic Missile", "Mod Long Sword", "Shield",        "Armor"};
        writeFile(tlk, makeTlk(texts));
        // SW1H02 carries references 1 and 2 and is listed as "Long Sword +1", so the second one
        // gives an item's name here.
        const std::vector<MadeResource> held = {
            {"SW1H01", kResourceItm, makeItem({1, 1, 0xffffffffu, 0xffffffffu, 20, ""})},
            {"SW1H02", kResourceItm, makeItem({1, 2, 0xffffffffu, 0xffffffffu, 20, ""})},
            {"SW2H01", kResourceItm, makeItem({3, 3, 0xffffffffu, 0xffffffffu, 20, ""})},
            {"SHLD01", kResourceItm, makeItem({6, 6, 0xffffffffu, 0xffffffffu, 12, ""})},
            {"SPWI112", kResourceSpl, makeSpell({4, 0xffffffffu, 1, 1, ""})},
        };
        // The archive and the key are made from the same list, so the places the key gives match
        // what the BIFF holds.
        const std::string biff = makeBiff(held);
        fs::create_directories(game / "data");
        writeFile(game / "data" / "Default.bif", biff);
        const std::vector<MadeKeyBif> key = {
            {"data\\Default.bif", static_cast<std::uint32_t>(biff.size()), held}};
        writeFile(game / "chitin.key", makeKey(key));
        fs::create_directories(game / "override");
        // The file's mixed case must still match the key's SW1H01, and its references of 5 replace
        // the name "Long Sword" from the BIFF.
        writeFile(game / "override" / "Sw1h01.itm",
                  makeItem({5, 5, 0xffffffffu, 0xffffffffu, 20, ""}));
    }
};

// The list is sorted by code, not kept in the key's order: SHLD01 is fourth in the key but comes
// first. The overridden sword appears once.
TEST_F(GameResourcesCli, ItemsListsTheGamesCodesAndNames) {
    const auto run = runInGame({"items"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "[\n"
                       "  {\"Code\": \"SHLD01\", \"Name\": \"Shield\"},\n"
                       "  {\"Code\": \"SW1H01\", \"Name\": \"Mod Long Sword\"},\n"
                       "  {\"Code\": \"SW1H02\", \"Name\": \"Long Sword +1\"},\n"
                       "  {\"Code\": \"SW2H01\", \"Name\": \"Two-Handed Sword\"}\n"
                       "]\n");
}

// Matching ignores case and looks for the text anywhere in the code or the name. "Two-Handed
// Sword" holds "sword" but not "long sword", so it drops out.
TEST_F(GameResourcesCli, MatchKeepsTheItemsWhoseCodeOrNameHoldsTheText) {
    auto run = runInGame({"items", "--match", "long sword"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[\n"
                       "  {\"Code\": \"SW1H01\", \"Name\": \"Mod Long Sword\"},\n"
                       "  {\"Code\": \"SW1H02\", \"Name\": \"Long Sword +1\"}\n"
                       "]\n");
    run = runInGame({"items", "--match", "sw2"});
    EXPECT_EQ(run.out, "[\n  {\"Code\": \"SW2H01\", \"Name\": \"Two-Handed Sword\"}\n]\n");
    run = runInGame({"items", "--match", "nothing like it"});
    EXPECT_EQ(run.out, "[]\n");
    // Wrong usage ends with status 2, while a game that cannot be read ends with 1.
    EXPECT_EQ(runInGame({"items", "--match"}).status, 2);
    EXPECT_EQ(runInGame({"items", "extra"}).status, 2);
}

TEST_F(GameResourcesCli, SpellsListsTheGamesSpells) {
    const auto run = runInGame({"spells", "--match", "MISSILE"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "[\n  {\"Code\": \"SPWI112\", \"Name\": \"Magic Missile\", \"Level\": 1}\n]\n");
}

// A missing BIFF costs only its own resources: the command still succeeds and lists the override's
// sword. The count of 5 covers the four items and the spell, although only items were asked for.
TEST_F(GameResourcesCli, AGameWithoutAKeyIsRefusedAndAMissingBiffIsTold) {
    fs::remove(game / "data" / "Default.bif");
    auto run = runInGame({"items"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[\n  {\"Code\": \"SW1H01\", \"Name\": \"Mod Long Sword\"}\n]\n");
    EXPECT_EQ(run.err, "data\\Default.bif (listed in chitin.key) is missing: its 5 resources "
                       "cannot be read\n");

    // Without the key there is no list at all, not even of the override folder, and standard
    // output stays empty.
    fs::remove(game / "chitin.key");
    run = runInGame({"items"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("chitin.key cannot be read (")) << run.err;
}

TEST_F(GameResourcesCli, ShowGivesEachItemAndSpellItsNameFromTheGame) {
    const fs::path file = write("fighter.cre", emptyCreature());
    // The edits build on one another in the same file. The first list spells out its type because
    // the bare braces after it cannot be deduced on their own.
    for (const std::vector<std::string>& edit :
         {std::vector<std::string>{"add-item", file.string(), "9", "sw1h01"},
          {"add-item", file.string(), "10", "MODITEM"},
          {"add-spell", file.string(), "SPWI112", "--type", "wizard", "--level", "1"}}) {
        const auto run = runInGame(edit);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const auto run = runInGame({"show", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The code keeps the lower case it was added with, yet finds the name held under SW1H01.
    EXPECT_NE(run.out.find("{\"Slot\": 9, \"Code\": \"sw1h01\", \"Name\": \"Mod Long Sword\", "),
              std::string::npos)
        << run.out;
    // A code the game does not have gets a Name of null, which differs from the missing Name
    // further down.
    EXPECT_NE(run.out.find("{\"Slot\": 10, \"Code\": \"MODITEM\", \"Name\": null, "),
              std::string::npos);
    EXPECT_NE(run.out.find("{\"Code\": \"SPWI112\", \"Name\": \"Magic Missile\", \"Type\""),
              std::string::npos);

    // Without the game's resources the items are shown as before, without a Name.
    fs::remove(game / "chitin.key");
    const auto before = runInGame({"show", file.string()});
    EXPECT_NE(before.out.find("{\"Slot\": 9, \"Code\": \"sw1h01\", \"Charges\""),
              std::string::npos);
}

} // namespace
} // namespace tavrin::testing
