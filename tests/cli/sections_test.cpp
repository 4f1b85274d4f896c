// show's sections, BG2Proficiency for set, and the item and spell commands.

#include "model/creature_sections.h"
#include "tests/cli/cli_fixture.h"

namespace tavrin::testing {
namespace {

// A creature with a long sword in slot 9 and one EFF V1 effect: two stars in Bastard Sword.
// The effects follow the items and slots; eight bytes of another tool's data end the file.
std::string creatureWithSections() {
    // The parts follow one another as header, item, slots, effect and foreign bytes, and each
    // offset is worked out from the one before. Changing one size moves all that follows.
    ByteImage image(kCreatureHeaderLength);
    image.put(0, "CRE V1.0").i32(8, -1).i32(12, -1).u8(0x53, 2);
    const std::uint32_t start = kCreatureHeaderLength;
    // The three spell sections are empty, so they can share the offset at which the items begin.
    for (const int field :
         {kKnownSpellsOffsetField, kMemorizationOffsetField, kMemorizedOffsetField})
        image.u32(static_cast<std::size_t>(field), start);
    const std::uint32_t items = start;
    const std::uint32_t slots = items + kItemSize;
    const std::uint32_t effects = slots + kItemSlotTableSize;
    // The count lies four bytes behind the offset field, here and for the effects below.
    image.u32(kItemsOffsetField, items).u32(kItemsOffsetField + 4, 1);
    // The first charge is 1 and the flags are 1, which show prints as [1, 0, 0] and 1.
    image.put(items, "SW1H01").i16(items + 10, 1).u32(items + 16, 1);
    image.u32(kItemSlotsOffsetField, slots);
    // A slot holds the item's index, not its code: slot 9 gets 0, the first item, and the others
    // get -1 for empty.
    for (std::size_t k = 0; k < kItemSlotCount; ++k)
        image.i16(slots + 2 * k, k == 9 ? 0 : -1);
    image.u32(kEffectsOffsetField, effects).u32(kEffectsOffsetField + 4, 1);
    // The first parameter is the number of stars and the second the proficiency, so 2 and 89 mean
    // two stars in Bastard Sword.
    image.i16(effects, kProficiencyOpcode).i32(effects + 4, 2).i32(effects + 8, 89);
    image.u8(effects + 12, 9);
    // These bytes belong to no section, so an edit that changes a section's size has to carry them
    // along to the new end.
    image.put(effects + kEffectV1Size, "TRAILING");
    return image.bytes();
}

class Sections : public CliTest {
protected:
    // Members are set up in the order they are declared, so original must stay above file, which
    // is written from it.
    Sections() : original(creatureWithSections()), file(write("fighter.cre", original)) {}

    // The status is checked with EXPECT because a googletest ASSERT can only be used in a function
    // that returns void.
    std::map<std::string, std::string> shown() const {
        const auto run = runInGame({"show", file.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return shownValues(run.out);
    }
    std::string shownJson() const { return runInGame({"show", file.string()}).out; }

    std::string original;
    std::filesystem::path file;
};

// Proficiency 90 is listed with 0 stars although no effect names it, so the list does not depend
// on the effects that are there.
TEST_F(Sections, ShowListsTheSectionsAndTheProficiencies) {
    const std::string json = shownJson();
    const auto values = shownValues(json);
    EXPECT_EQ(values.at("SectionsProblem"), "null");
    EXPECT_NE(json.find("{\"Slot\": 9, \"Code\": \"SW1H01\", \"Charges\": [1, 0, 0], \"Flags\": 1"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"Opcode\": 233, \"Target\": 0, \"Parameter1\": 2, \"Parameter2\": 89"),
              std::string::npos);
    EXPECT_NE(json.find("\"89\": {\"Name\": \"Bastard Sword\", \"Stars\": 2}"), std::string::npos);
    EXPECT_NE(json.find("\"90\": {\"Name\": \"Long Sword\", \"Stars\": 0}"), std::string::npos);
    EXPECT_EQ(values.at("KnownSpells"), "[]");
}

// Stars for 90 need a new effect, since the file has one for 89 only. The file grows by exactly
// one effect and the foreign bytes stay last.
TEST_F(Sections, SetGivesStarsAndZeroRemovesTheEffect) {
    auto run = runInGame({"set", file.string(), "BG2Proficiency[90]=3", "Gold=7"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string json = shownJson();
    EXPECT_NE(json.find("\"90\": {\"Name\": \"Long Sword\", \"Stars\": 3}"), std::string::npos);
    EXPECT_EQ(shownValues(json).at("Gold"), "7");
    EXPECT_EQ(readFile(file).size(), original.size() + kEffectV1Size);
    EXPECT_TRUE(readFile(file).ends_with("TRAILING"));

    // Zero stars take the effect out again instead of leaving one that gives 0. With Gold back at
    // 0 the file matches the original byte for byte, offsets and counts included.
    run = runInGame({"set", file.string(), "BG2Proficiency[90]=0", "Gold=0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(file), original);
}

// Six stars are too many, 88 is no proficiency that can be set, and x is no number. The message
// has to quote the pair, so that a user who gave several knows which one failed.
TEST_F(Sections, SetRefusesStarsAndStatsOutsideTheirRange) {
    for (const std::string pair :
         {"BG2Proficiency[90]=6", "BG2Proficiency[88]=1", "BG2Proficiency[x]=1"}) {
        SCOPED_TRACE(pair);
        const auto run = runInGame({"set", file.string(), pair});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(pair), std::string::npos) << run.err;
        EXPECT_EQ(readFile(file), original);
    }
}

// With an output file the input stays as it was. The new item adds one item record, since the slot
// table has a fixed size.
TEST_F(Sections, AddItemFillsAnEmptySlotAndRefusesAFullOne) {
    const auto out = dir / "out.cre";
    auto run = runInGame({"add-item", file.string(), "18", "POTN08", "--output", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(file), original);
    const std::string json = runInGame({"show", out.string()}).out;
    EXPECT_NE(json.find("{\"Slot\": 18, \"Code\": \"POTN08\""), std::string::npos) << json;
    EXPECT_EQ(readFile(out).size(), original.size() + kItemSize);

    // Slot 9 is taken, 38 is one past the last slot, POTION108 has nine characters where a code
    // has eight at most, and "PO N" holds a space. No output is named, so a wrongly accepted edit
    // would show up in the file itself.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"add-item", file.string(), "9", "POTN08"},
          {"add-item", file.string(), "38", "POTN08"},
          {"add-item", file.string(), "18", "POTION108"},
          {"add-item", file.string(), "18", "PO N"}}) {
        SCOPED_TRACE(refused[2] + " " + refused[3]);
        run = runInGame(refused);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(readFile(file), original);
    }
}

// The item's record goes along with its slot, so the list is empty afterwards. A second removal
// finds nothing and is an error, not a silent success.
TEST_F(Sections, RemoveItemEmptiesTheSlot) {
    auto run = runInGame({"remove-item", file.string(), "9"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(shown().at("Items"), "[]");
    run = runInGame({"remove-item", file.string(), "9"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Slot 9 holds no item.\n");
}

// Adding a known spell lengthens the file by one record, and removing it gives back the original
// bytes. The refusals after that rely on this, as they compare with the same original.
TEST_F(Sections, AddAndRemoveASpell) {
    auto run =
        runInGame({"add-spell", file.string(), "SPWI112", "--type", "wizard", "--level", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string json = shownJson();
    EXPECT_NE(json.find("{\"Code\": \"SPWI112\", \"Type\": \"wizard\", \"Level\": 1}"),
              std::string::npos)
        << json;
    EXPECT_EQ(readFile(file).size(), original.size() + kKnownSpellSize);
    run = runInGame({"remove-spell", file.string(), "SPWI112"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(file), original);

    // These are an unknown type, a priest level above the range, and a spell the creature does not
    // know.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"add-spell", file.string(), "SPWI112", "--type", "bard",
                                   "--level", "1"},
          {"add-spell", file.string(), "SPPR801", "--type", "priest", "--level", "8"},
          {"remove-spell", file.string(), "SPWI999"}}) {
        run = runInGame(refused);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(readFile(file), original);
    }
}

TEST_F(Sections, MalformedSectionsAreReportedAndNeverChanged) {
    std::string bad = original;
    // This is the low byte of the little-endian count, which was 1, so the count becomes 100.
    bad[kEffectsOffsetField + 4] = 100; // far more effects than the file holds
    const auto badFile = write("bad.cre", bad);
    // Reading is lenient and writing is strict: show succeeds and reports the problem as a value,
    // while add-item refuses, although the damage is in the effects and not in the items.
    const auto show = runInGame({"show", badFile.string()});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(shownValues(show.out).at("SectionsProblem"),
              "\"the effects claim 100 entries, more than the file holds\"");
    const auto run = runInGame({"add-item", badFile.string(), "18", "POTN08"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The sections of this file cannot be changed: the effects claim 100 "
                       "entries, more than the file holds.\n");
    EXPECT_EQ(readFile(badFile), bad);
}

} // namespace
} // namespace tavrin::testing
