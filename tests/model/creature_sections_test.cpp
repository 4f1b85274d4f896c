// The creature's sections: read through the header, edited, laid out again.

#include "model/character_reader.h"
#include "model/character_writer.h"
#include "model/creature_sections.h"
#include "model/field_map.h"
#include "tests/model/builders.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using testing::numberAt;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
using Kind = SectionKind;

// The corpus folder comes from the build as a macro. The corpus tests skip themselves when it has
// no cre folder, so the other tests run without it.
const std::filesystem::path kCorpus = TAVRIN_CORPUS_DIR;

// Bytes that differ from entry to entry, so that a misplaced byte shows.
std::string pattern(std::size_t size, int seed) {
    // The bytes run from 1 to 251 and are never zero, so a field left unwritten can't pass for an
    // empty one. Seed 3 starts with (111 + 0 + 1) % 251 + 1 = 113, and the sequence repeats after
    // 251 bytes.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((seed * 37 + static_cast<int>(i) * 11 + 1) % 251 + 1);
    return bytes;
}

// Writes the number with its lowest byte first over bytes that are already there; the string
// doesn't grow, so at + width must lie within it. 233 in two bytes becomes E9 00, and -1 becomes
// FF FF. The string comes in by value, so calls can be chained without touching the caller's copy.
std::string withNumber(std::string bytes, std::size_t at, int width, std::int64_t value) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The two effect versions keep the same three numbers at different places, and the opcode is two
// bytes wide in V1 but four in V2. The other bytes stay patterned, so code that rewrites more of
// an effect than its stars shows up in a comparison of whole files.
std::string proficiencyEffect(bool v2, int stat, int stars, int seed) {
    std::string e = pattern(v2 ? kEffectV2Size : kEffectV1Size, seed);
    if (v2) {
        e = withNumber(e, 0x08, 4, kProficiencyOpcode);
        e = withNumber(e, 0x14, 4, stars);
        return withNumber(e, 0x18, 4, stat);
    }
    e = withNumber(e, 0x00, 2, kProficiencyOpcode);
    e = withNumber(e, 0x04, 4, stars);
    return withNumber(e, 0x08, 4, stat);
}

// Opcode 12 differs from the proficiency opcode, so proficiency edits must pass this effect by and
// leave it unchanged.
std::string otherEffect(bool v2, int seed) {
    std::string e = pattern(v2 ? kEffectV2Size : kEffectV1Size, seed);
    return v2 ? withNumber(e, 0x08, 4, 12) : withNumber(e, 0x00, 2, 12);
}

// A creature described section by section: the sections in the order of `order`, each after
// its gap; `unplaced` sections are empty with offset 0; `trailing` follows the last.
struct Layout {
    // Goes into the failure trace, since one test runs through all the layouts.
    std::string name;
    std::vector<Kind> order = {Kind::KnownSpells,     Kind::MemorizationInfo,
                               Kind::MemorizedSpells, Kind::Effects,
                               Kind::Items,           Kind::ItemSlots};
    std::vector<Kind> unplaced;
    // Bytes put in front of a section, before its offset is taken. They belong to no section, and
    // a new layout has to carry them along unchanged.
    std::map<Kind, std::string> gaps;
    std::string trailing;
    bool v2 = true;
    // Puts a 100-byte character header before the creature. The section offsets still count from
    // the creature's start, not from the start of the file.
    bool character = false;
    // Needs a key for each kind in `order`, even if its list is empty, because build() looks the
    // lists up with at(), which throws on a missing key.
    std::map<Kind, std::vector<std::string>> entries;
};

// Two known wizard spells, wizard levels 1 and 2 with one memorised spell each, two items in
// slots 0 and 18, a proficiency effect for stat 89 and another effect.
Layout standard(std::string name, bool v2) {
    Layout layout;
    layout.name = std::move(name);
    layout.v2 = v2;
    // Makes a 12-byte entry: the code padded with zeros to 8 bytes, the level counted from 0, then
    // the spell type. Level 2 is thus stored as 01 00, followed by 01 00 for the type. A code
    // longer than 8 characters would make the padding length wrap around.
    auto known = [](std::string_view code, int level) {
        std::string e = std::string(code) + std::string(8 - code.size(), '\0');
        e = withNumber(e + std::string(4, '\0'), 8, 2, level - 1);
        return withNumber(e, 10, 2, 1);
    };
    // A level's info names a run of memorised spells by first index and count. memo(2, 1) stores
    // level 1, first 1 and count 1, so wizard level 2 owns memorised entry 1. The bytes between
    // level and type stay patterned.
    auto memo = [](int level, int first) {
        std::string e = withNumber(pattern(16, level), 0, 2, level - 1);
        e = withNumber(e, 6, 2, 1);
        e = withNumber(e, 8, 4, first);
        return withNumber(e, 12, 4, 1);
    };
    auto memorized = [](std::string_view code) {
        return withNumber(std::string(code) + std::string(12 - code.size(), '\0'), 8, 4, 1);
    };
    // All the slots are first set to -1, which means empty, and then two are filled. A slot is two
    // bytes wide, so slot 18 sits at byte 36. Its value is an index into the items, here 1 for the
    // second item.
    std::string slots = pattern(kItemSlotTableSize, 99);
    for (int k = 0; k < kItemSlotCount; ++k)
        slots = withNumber(slots, 2 * static_cast<std::size_t>(k), 2, -1);
    slots = withNumber(slots, 0, 2, 0);
    slots = withNumber(slots, 36, 2, 1);
    // The item codes are built with an explicit length of 8, because a plain string literal would
    // end at its first zero byte and leave the entry two bytes short.
    layout.entries = {
        {Kind::KnownSpells, {known("SPWI101", 1), known("SPWI201", 2)}},
        {Kind::MemorizationInfo, {memo(1, 0), memo(2, 1)}},
        {Kind::MemorizedSpells, {memorized("SPWI101"), memorized("SPWI201")}},
        {Kind::ItemSlots, {slots}},
        {Kind::Items,
         {std::string("SW1H01\0\0", 8) + pattern(12, 5),
          std::string("POTN52\0\0", 8) + pattern(12, 6)}},
        {Kind::Effects, {proficiencyEffect(v2, 89, 2, 7), otherEffect(v2, 8)}},
    };
    return layout;
}

// Gives the header position of a section's offset. For sections other than the item slots, the
// entry count follows four bytes later, and build() relies on that.
int offsetField(Kind kind) {
    // The kind's numeric value is the index here, so this order has to match the order of
    // SectionKind. If the two drift apart, build() writes offsets into the wrong fields.
    constexpr std::array fields = {kKnownSpellsOffsetField, kMemorizationOffsetField,
                                   kMemorizedOffsetField,   kItemSlotsOffsetField,
                                   kItemsOffsetField,       kEffectsOffsetField};
    return fields[static_cast<std::size_t>(kind)];
}

// The file the layout describes, built without the program's layout code.
std::string build(const Layout& layout) {
    // The whole header starts as pattern bytes, so fields that no test sets still have contents
    // that a layout could damage visibly.
    std::string creature = pattern(kCreatureHeaderLength, 3);
    creature.replace(0, 8, "CRE V1.0");
    // This byte tells which of the two effect sizes the file uses, so it must agree with the
    // effects that standard() made for the same v2 value.
    creature[kEffectVersionField] = layout.v2 ? 1 : 0;
    creature[static_cast<std::size_t>(findField("Attacks")->creatureOffset)] = 2; // opens
    // Without this, the patterned header would give an unplaced section a random offset and count.
    // The item slots are left out of the count because their table has a fixed size and no count
    // field.
    for (Kind kind : layout.unplaced) {
        creature = withNumber(creature, static_cast<std::size_t>(offsetField(kind)), 4, 0);
        if (kind != Kind::ItemSlots)
            creature = withNumber(creature, static_cast<std::size_t>(offsetField(kind) + 4), 4, 0);
    }
    for (Kind kind : layout.order) {
        if (layout.gaps.contains(kind))
            creature += layout.gaps.at(kind);
        const auto& list = layout.entries.at(kind);
        // Taken after the gap and before the entries, so the offset points at the first entry. An
        // empty section in `order` still gets a real offset, with a count of 0.
        creature = withNumber(creature, static_cast<std::size_t>(offsetField(kind)), 4,
                              static_cast<std::int64_t>(creature.size()));
        if (kind != Kind::ItemSlots)
            creature = withNumber(creature, static_cast<std::size_t>(offsetField(kind) + 4), 4,
                                  static_cast<std::int64_t>(list.size()));
        for (const std::string& e : list)
            creature += e;
    }
    creature += layout.trailing;
    if (!layout.character)
        return creature;
    // The header is put on last, so the offsets written above stay relative to the creature. The
    // length field covers the whole creature, including gaps and trailing bytes.
    std::string header = pattern(100, 4);
    header.replace(0, 8, "CHR V2.0");
    header = withNumber(header, kCharacterCreatureOffsetField, 4, 100);
    header = withNumber(header, kCharacterCreatureLengthField, 4,
                        static_cast<std::int64_t>(creature.size()));
    return header + creature;
}

// Strips the entries down to their stored bytes, the form in which a Layout keeps them.
std::vector<std::string> raws(const std::vector<SectionEntry>& entries) {
    std::vector<std::string> out;
    for (const SectionEntry& e : entries)
        out.push_back(e.raw);
    return out;
}

// The layout with the sections' entries.
Layout withEntries(Layout layout, const CreatureSections& sections) {
    // The entries are replaced while order, gaps and trailing bytes stay. build() then gives the
    // file an edit should lead to, with offsets and counts worked out apart from the code under
    // test.
    layout.entries[Kind::KnownSpells] = raws(sections.knownSpells);
    layout.entries[Kind::MemorizationInfo] = raws(sections.memorization);
    layout.entries[Kind::MemorizedSpells] = raws(sections.memorized);
    layout.entries[Kind::ItemSlots] = {sections.slotTable.raw};
    layout.entries[Kind::Items] = raws(sections.items);
    layout.entries[Kind::Effects] = raws(sections.effects);
    // A section that had no place and got entries goes after the last one.
    for (auto kind = layout.unplaced.begin(); kind != layout.unplaced.end();) {
        // A section that is still empty keeps offset 0, so it stays in the unplaced list.
        if (layout.entries[*kind].empty()) {
            ++kind;
            continue;
        }
        // In the layout without items, adding one moves Items from the unplaced list to the end of
        // `order`, behind the effects. erase() returns the next element, which is why the loop
        // header doesn't advance.
        layout.order.push_back(*kind);
        kind = layout.unplaced.erase(kind);
    }
    return layout;
}

// Five arrangements in both effect versions and one without items make eleven files. They differ
// in which sections follow the one that grows, and so in which offsets have to move.
std::vector<Layout> layouts() {
    std::vector<Layout> all;
    for (bool v2 : {false, true}) {
        const std::string version = v2 ? " V2" : " V1";
        all.push_back(standard("effects before items" + version, v2));
        Layout items = standard("items before effects" + version, v2);
        items.order = {Kind::KnownSpells, Kind::MemorizationInfo, Kind::MemorizedSpells,
                       Kind::Items,       Kind::ItemSlots,        Kind::Effects};
        all.push_back(items);
        Layout slotsFirst = standard("slots before effects, gaps and trailing data" + version, v2);
        slotsFirst.order = {Kind::KnownSpells, Kind::MemorizationInfo, Kind::MemorizedSpells,
                            Kind::Items,       Kind::ItemSlots,        Kind::Effects};
        // The 13-byte gap has an odd length, so code that rounds offsets or assumes that sections
        // touch gives a different file.
        slotsFirst.gaps = {{Kind::MemorizationInfo, "gap!"}, {Kind::Effects, pattern(13, 50)}};
        slotsFirst.trailing = "EXTENSION DATA AFTER THE EFFECTS";
        all.push_back(slotsFirst);
        Layout reversed = standard("every section in reverse" + version, v2);
        // Puts the slots first and the known spells last, so a spell edit changes the end of the
        // file while an item edit moves nearly everything.
        std::ranges::reverse(reversed.order);
        reversed.gaps = {{Kind::Items, "xx"}};
        all.push_back(reversed);
        Layout character = standard("character file with trailing data" + version, v2);
        character.character = true;
        // The trailing bytes count towards the creature's length in the character header, so they
        // have to be kept both in place and in that number.
        character.trailing = pattern(20, 77);
        all.push_back(character);
    }
    // As in real files: no items, their offset 0, the slots then the effects.
    Layout noItems = standard("no items at offset 0", true);
    noItems.order = {Kind::KnownSpells, Kind::MemorizationInfo, Kind::MemorizedSpells,
                     Kind::ItemSlots, Kind::Effects};
    noItems.unplaced = {Kind::Items};
    // The slots from standard() name items 0 and 1. With no items left, those would point past the
    // list and make the file malformed, so all of them are emptied.
    std::string slots = noItems.entries[Kind::ItemSlots].front();
    for (int k = 0; k < kItemSlotCount; ++k)
        slots = withNumber(slots, 2 * static_cast<std::size_t>(k), 2, -1);
    noItems.entries[Kind::ItemSlots] = {slots};
    noItems.entries[Kind::Items] = {};
    all.push_back(noItems);
    return all;
}

// The edits are plain function pointers, which lambdas without captures convert to. A failed
// ASSERT inside one ends that lambda only, and the calling test goes on.
struct Edit {
    std::string name;
    void (*apply)(CreatureSections&);
};

// Chosen against standard(), where stat 89 has two stars and stat 90 has no effect. So 90 grows
// the section, 89 with 0 shrinks it, and 89 with 4 changes bytes without moving anything.
const std::vector<Edit> kEdits = {
    {"add an effect", [](CreatureSections& s) { s.setProficiency(90, 3); }},
    {"remove an effect", [](CreatureSections& s) { s.setProficiency(89, 0); }},
    {"change an effect", [](CreatureSections& s) { s.setProficiency(89, 4); }},
    {"add an item", [](CreatureSections& s) { ASSERT_TRUE(s.addItem(19, "POTN08")); }},
    {"remove an item",
     [](CreatureSections& s) {
         // The layout without items has nothing in slot 0. The edit then leaves the sections
         // equal, which leads the test into its Unchanged branch.
         if (s.itemInSlot(0) >= 0) {
             ASSERT_TRUE(s.removeItem(0));
         }
     }},
    {"add a spell",
     [](CreatureSections& s) {
         // One edit grows two or three sections at once: the known spells, the memorised spells
         // and, for a level that lacks one, the memorisation info. Here level 1 has its info
         // already.
         s.addKnownSpell("SPWI112", SpellType::Wizard, 1);
         s.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
     }},
    {"remove a spell", [](CreatureSections& s) { ASSERT_TRUE(s.removeSpell("spwi101")); }},
};

// Must equal the length of the header that build() puts before a character's creature.
std::size_t creatureStart(const Layout& layout) {
    return layout.character ? 100 : 0;
}

TEST(CreatureSectionsLayout, EveryEditKeepsEveryOtherByte) {
    for (const Layout& layout : layouts()) {
        const std::string file = build(layout);
        // Read once per layout and copied for each edit below, so the edits don't build on one
        // another.
        const CreatureSections read = readSections(file, creatureStart(layout));
        ASSERT_TRUE(read.editable()) << layout.name << ": " << read.problem;
        for (const Edit& edit : kEdits) {
            SCOPED_TRACE(layout.name + ", " + edit.name);
            CreatureSections edited = read;
            edit.apply(edited);
            // Takes the bytes as read along with the edited sections, since gaps, trailing data
            // and fixed fields exist in the file alone.
            auto laidOut = layOutSections(file, creatureStart(layout), edited);
            if (edited == read) { // nothing to remove
                ASSERT_FALSE(laidOut);
                EXPECT_EQ(laidOut.error(), LayoutFailure::Unchanged);
                continue;
            }
            ASSERT_TRUE(laidOut);
            // Compares the whole file, so a wrong offset or count, a lost gap or a moved trailing
            // byte fails here even if the result would still read.
            EXPECT_EQ(*laidOut, build(withEntries(layout, edited)));
            // Reading the result back shows that the reader accepts the new places, with no
            // overlap and no slot or spell run pointing outside its section.
            const CreatureSections again = readSections(*laidOut, creatureStart(layout));
            EXPECT_TRUE(again.editable()) << again.problem;
            EXPECT_EQ(again.effects, edited.effects);
            EXPECT_EQ(again.items, edited.items);
            EXPECT_EQ(again.slotTable, edited.slotTable);
        }
    }
}

TEST(CreatureSectionsLayout, NothingChangedIsNoLayout) {
    const Layout layout = standard("plain", true);
    const std::string file = build(layout);
    // Equal sections give the failure Unchanged rather than a copy of the file, so a caller has to
    // tell this result from a real error.
    auto laidOut = layOutSections(file, 0, readSections(file, 0));
    ASSERT_FALSE(laidOut);
    EXPECT_EQ(laidOut.error(), LayoutFailure::Unchanged);
}

TEST(CreatureSectionsLayout, ACharacterFilesCreatureLengthFollows) {
    Layout layout = standard("character", true);
    layout.character = true;
    const std::string file = build(layout);
    CreatureSections sections = readSections(file, 100);
    sections.setProficiency(90, 3);
    auto laidOut = layOutSections(file, 100, sections);
    ASSERT_TRUE(laidOut);
    // The new effect adds its full size to the creature's length, and the file grows by the same
    // amount, so the 100-byte header itself didn't change in size.
    EXPECT_EQ(numberAt(*laidOut, kCharacterCreatureLengthField, 4),
              numberAt(file, kCharacterCreatureLengthField, 4) + kEffectV2Size);
    EXPECT_EQ(laidOut->size(), file.size() + kEffectV2Size);
}

TEST(CreatureSectionsEdits, ProficiencyEffectsCarryTheFieldsOfRealOnes) {
    for (bool v2 : {false, true}) {
        SCOPED_TRACE(v2 ? "V2" : "V1");
        CreatureSections sections = readSections(build(standard("p", v2)), 0);
        // Reads the stars of the effect that standard() made for stat 89. A stat without an effect
        // gives 0, not an error.
        EXPECT_EQ(sections.proficiency(89), 2);
        EXPECT_EQ(sections.proficiency(90), 0);
        sections.setProficiency(90, 3);
        ASSERT_EQ(sections.effects.size(), 3u);
        // The two existing effects keep their places and the new one goes behind them, at index 2.
        const Effect added = sections.effect(2);
        EXPECT_EQ(added.opcode, 233);
        EXPECT_EQ(added.parameter1, 3);
        EXPECT_EQ(added.parameter2, 90);
        EXPECT_EQ(added.timing, 9);
        const SectionEntry& e = sections.effects.back();
        EXPECT_EQ(e.number(v2 ? 0x24 : 0x12, v2 ? 2 : 1), 100); // probability
        // Zero stars takes the effect out instead of leaving one with 0, so the count drops back
        // to two.
        sections.setProficiency(90, 0);
        EXPECT_EQ(sections.effects.size(), 2u);
        EXPECT_EQ(sections.proficiency(90), 0);
    }
}

TEST(CreatureSectionsEdits, EnhancedEditionPackingHoldsBothClasses) {
    CreatureSections sections = readSections(build(standard("p", true)), 0);
    // The active class has the low three bits and the original class the next three: 3 + 2 * 8 =
    // 19. Likewise 27 is 3 + 3 * 8, three stars for both.
    sections.setProficiency(90, packedStars(3, 2));
    EXPECT_EQ(sections.proficiency(90), 3 + (2 << 3));
    EXPECT_EQ(activeStars(sections.proficiency(90)), 3);
    EXPECT_EQ(originalStars(sections.proficiency(90)), 2);
    EXPECT_EQ(activeStars(27), 3);
    EXPECT_EQ(originalStars(27), 3);
}

TEST(CreatureSectionsEdits, MemorisationCountsFollowTheMemorisedSpells) {
    CreatureSections sections = readSections(build(standard("m", true)), 0);
    // Level 1 holds memorised entry 0, level 2 entry 1.
    sections.addMemorizedSpell("SPWI112", SpellType::Wizard, 1);
    // The new spell goes in at index 1, right behind the level 1 run, and not at the end. Level 1
    // now counts 2 from entry 0, so the start of level 2 has to move from 1 to 2.
    ASSERT_EQ(sections.memorized.size(), 3u);
    EXPECT_EQ(sections.memorized[1].code(), "SPWI112");
    EXPECT_EQ(sections.memorization[0].number(entry::MemoCount, 4), 2);
    EXPECT_EQ(sections.memorization[1].number(entry::MemoFirst, 4), 2);
    EXPECT_EQ(sections.memorized[2].code(), "SPWI201");
    // A level the file has no info for gets one.
    sections.addMemorizedSpell("SPWI301", SpellType::Wizard, 3);
    // The new info starts at 3, behind the three memorised spells there are, and counts the one
    // just added.
    ASSERT_EQ(sections.memorization.size(), 3u);
    EXPECT_EQ(sections.memorization[2].number(entry::MemoFirst, 4), 3);
    EXPECT_EQ(sections.memorization[2].number(entry::MemoCount, 4), 1);
    // Taking out memorised entry 1 lowers the count of level 1 and pulls the later runs forward by
    // one: level 2 starts at 1 again and level 3 at 2.
    EXPECT_TRUE(sections.removeSpell("SPWI112"));
    EXPECT_EQ(sections.memorization[0].number(entry::MemoCount, 4), 1);
    EXPECT_EQ(sections.memorization[1].number(entry::MemoFirst, 4), 1);
    EXPECT_EQ(sections.memorization[2].number(entry::MemoFirst, 4), 2);
    EXPECT_FALSE(sections.removeSpell("SPWI999"));
}

TEST(CreatureSectionsEdits, ItemsMoveAddAndRemoveThroughTheirSlots) {
    CreatureSections sections = readSections(build(standard("i", true)), 0);
    EXPECT_EQ(sections.itemInSlot(0), 0);
    EXPECT_EQ(sections.itemInSlot(18), 1);
    EXPECT_FALSE(sections.addItem(0, "POTN08")); // the slot holds one
    ASSERT_TRUE(sections.addItem(19, "POTN08"));
    // A new item goes to the end of the list, so items 0 and 1 keep their indexes and the other
    // slots stay valid.
    EXPECT_EQ(sections.items[2].code(), "POTN08");
    EXPECT_EQ(sections.items[2].number(entry::ItemCharges, 2), 1);
    // A move rewrites the two slots and not the list: the item is still number 2, now named by
    // slot 20.
    ASSERT_TRUE(sections.moveItem(19, 20));
    EXPECT_EQ(sections.itemInSlot(19), -1);
    EXPECT_EQ(sections.itemInSlot(20), 2);
    // Removing item 0 shifts the later items down, so the slots that name them must follow: slot
    // 18 goes from 1 to 0 and slot 20 from 2 to 1.
    ASSERT_TRUE(sections.removeItem(0));
    EXPECT_EQ(sections.itemInSlot(0), -1);
    EXPECT_EQ(sections.itemInSlot(18), 0);
    EXPECT_EQ(sections.itemInSlot(20), 1);
    EXPECT_FALSE(sections.removeItem(0));
}

TEST(CreatureSectionsEdits, CodesTheFileCannotHoldAreRefused) {
    // A result that tests false means the code is accepted. Eight characters is the limit, so
    // SW1H_01# just fits and POTION108, with nine, does not.
    EXPECT_FALSE(codeRefusal("POTN08"));
    EXPECT_FALSE(codeRefusal("SW1H_01#"));
    EXPECT_TRUE(codeRefusal("POTION108"));
    EXPECT_TRUE(codeRefusal(""));
    EXPECT_TRUE(codeRefusal("PO N"));
    EXPECT_TRUE(codeRefusal("P\xC3\xA9N")); // a letter Windows-1252 holds, but no file name
}

// Each case damages one good file in place. The problem text is looked for as a part of the
// reader's message, so a short word such as "overlap" is enough.
struct Malformed {
    std::string name;
    void (*forge)(std::string&);
    std::string problem;
};

const std::vector<Malformed> kMalformed = {
    {"effects past the end",
     [](std::string& f) {
         // Leaves 10 bytes for two effects, so the section starts inside the file but ends outside
         // it.
         f = withNumber(f, kEffectsOffsetField, 4, static_cast<std::int64_t>(f.size()) - 10);
     },
     "the effects run past the end of the file"},
    {"absurd count",
     [](std::string& f) { f = withNumber(f, kItemsOffsetField + 4, 4, 0x7FFFFFF0); },
     "the items claim 2147483632 entries, more than the file holds"},
    {"sections overlap",
     [](std::string& f) {
         // In this layout the effects come before the items, so the items now begin 20 bytes into
         // the effects.
         f = withNumber(f, kItemsOffsetField, 4, numberAt(f, kEffectsOffsetField, 4) + 20);
     },
     "overlap"},
    {"inside the header", [](std::string& f) { f = withNumber(f, kKnownSpellsOffsetField, 4, 8); },
     "the known spells lie inside the creature's header"},
    {"memorisation past the memorised spells",
     [](std::string& f) {
         const auto at = static_cast<std::size_t>(numberAt(f, kMemorizationOffsetField, 4));
         // Byte 12 of the first info is its count. Five spells from entry 0 go past the two that
         // are memorised.
         f = withNumber(f, at + 12, 4, 5);
     },
     "the spell memorisation info points past the memorised spells"},
    {"slot past the items",
     [](std::string& f) {
         const auto at = static_cast<std::size_t>(numberAt(f, kItemSlotsOffsetField, 4));
         // Two bytes a slot puts slot 2 at byte 4. Item 7 doesn't exist in a list of two.
         f = withNumber(f, at + 4, 2, 7);
     },
     "item slot 2 names item 7 of 2"},
    {"header cut short", [](std::string& f) { f.resize(0x2C0); }, "cut short"},
};

TEST(CreatureSectionsMalformed, OpenReadOnlyAndAreNeverLaidOut) {
    for (const Malformed& bad : kMalformed) {
        SCOPED_TRACE(bad.name);
        std::string file = build(standard("bad", false));
        bad.forge(file);
        const CreatureSections sections = readSections(file, 0);
        EXPECT_FALSE(sections.editable());
        EXPECT_NE(sections.problem.find(bad.problem), std::string::npos) << sections.problem;
        // The copy is edited so that there is something to lay out. The answer must still be
        // Malformed, because the offsets of such a file can't tell which bytes belong to which
        // section.
        CreatureSections edited = sections;
        edited.effects.clear();
        auto laidOut = layOutSections(file, 0, edited);
        ASSERT_FALSE(laidOut);
        EXPECT_EQ(laidOut.error(), LayoutFailure::Malformed);
    }
}

TEST(CreatureSectionsMalformed, TheFixedFieldsStayEditable) {
    TempDir dir;
    std::string file = build(standard("bad", true));
    // Moves the start of the effects to 100 bytes before the end, too few for two V2 effects. The
    // header stays whole, so its fields can be read and saved.
    file = withNumber(file, kEffectsOffsetField, 4, static_cast<std::int64_t>(file.size()) - 100);
    writeFile(dir / "bad.cre", file);
    DialogTlk tlk;
    // The folder has no dialog.tlk, and the creature must open all the same.
    auto opened = readCharacterFile(dir / "bad.cre", dir / "dialog.tlk", tlk);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->record.Sections.problem, "the effects run past the end of the file");

    SaveRequest request{dir / "bad.cre", dir / "bad.cre", FileKind::Creature, opened->record,
                        dir / "dialog.tlk"};
    prepareForSaving(request.record, request.kind);
    request.record.Gold = 1234;
    request.record.Sections.effects.clear(); // never written: the sections are read-only
    ASSERT_TRUE(saveCharacterFile(request, tlk, {}));
    const auto gold = static_cast<std::size_t>(findField("Gold")->creatureOffset);
    const std::string saved = readFile(dir / "bad.cre");
    EXPECT_EQ(numberAt(saved, gold, 4), 1234);
    // Past the header the file has to be the same as before, which shows that the cleared effects
    // in the request had no influence on the save.
    EXPECT_EQ(saved.substr(kCreatureHeaderLength), file.substr(kCreatureHeaderLength));
}

TEST(CreatureSectionsWriter, ASaveLaysOutEditedSectionsAndPatchesTheFields) {
    TempDir dir;
    Layout layout = standard("chr", true);
    layout.character = true;
    layout.trailing = "TRAILING";
    const std::string file = build(layout);
    writeFile(dir / "a.chr", file);
    DialogTlk tlk;
    auto opened = readCharacterFile(dir / "a.chr", dir / "dialog.tlk", tlk);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->record.Sections.editable()) << opened->record.Sections.problem;
    // Reads from a.chr and writes to b.chr, so the source stays as it was and can serve the second
    // save below.
    SaveRequest request{dir / "a.chr", dir / "b.chr", FileKind::Character, opened->record,
                        dir / "dialog.tlk"};
    prepareForSaving(request.record, request.kind);
    request.record.Sections.setProficiency(90, 3);
    ASSERT_TRUE(request.record.Sections.addItem(19, "POTN08"));
    request.record.Sections.addKnownSpell("SPWI112", SpellType::Wizard, 1);
    ASSERT_TRUE(saveCharacterFile(request, tlk, {}));
    const std::string saved = readFile(dir / "b.chr");
    const CreatureSections again = readSections(saved, 100);
    ASSERT_TRUE(again.editable()) << again.problem;
    EXPECT_EQ(again.proficiency(90), 3);
    // The slot gives the item's index, which then picks the entry. This checks the slot table and
    // the item list against each other after the save.
    EXPECT_EQ(again.items[static_cast<std::size_t>(again.itemInSlot(19))].code(), "POTN08");
    EXPECT_EQ(again.knownSpells.size(), 3u);
    EXPECT_TRUE(saved.ends_with("TRAILING"));
    // Exactly one effect, one item and one known spell were added, so any padding or doubled
    // section would make the file too long.
    EXPECT_EQ(saved.size(), file.size() + kEffectV2Size + kItemSize + kKnownSpellSize);

    // The record saved holds the new places: it saves again, over the saved file.
    auto first = saveCharacterFile(request, tlk, {});
    ASSERT_TRUE(first);
    // The returned record must equal what a fresh read of b.chr gives. If it kept the old offsets,
    // the next save would see a file that doesn't match its record.
    EXPECT_EQ(first->Sections, again);
    SaveRequest next{dir / "b.chr", dir / "b.chr", FileKind::Character, *first, dir / "dialog.tlk"};
    next.record.Sections.setProficiency(90, 4);
    ASSERT_TRUE(saveCharacterFile(next, tlk, {}));
    EXPECT_EQ(readSections(readFile(dir / "b.chr"), 100).proficiency(90), 4);
}

TEST(CreatureSectionsWriter, AFileChangedSinceItWasReadIsNotLaidOut) {
    TempDir dir;
    const std::string file = build(standard("x", true));
    writeFile(dir / "a.cre", file);
    DialogTlk tlk;
    auto opened = readCharacterFile(dir / "a.cre", dir / "dialog.tlk", tlk);
    ASSERT_TRUE(opened);
    Layout other = standard("x", true);
    other.entries[Kind::Effects].pop_back();
    // The file on disk now has one effect fewer than the record read earlier, so the record's
    // places and counts no longer describe it.
    writeFile(dir / "a.cre", build(other));
    SaveRequest request{dir / "a.cre", dir / "a.cre", FileKind::Creature, opened->record,
                        dir / "dialog.tlk"};
    prepareForSaving(request.record, request.kind);
    request.record.Sections.setProficiency(90, 3);
    EXPECT_FALSE(saveCharacterFile(request, tlk, {}));
    // The refused save must leave the newer file alone, since writing the old sections over it
    // would undo the other change.
    EXPECT_EQ(readFile(dir / "a.cre"), build(other));
}

class CorpusSections : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a missing corpus isn't
        // reported as a failure.
        if (!std::filesystem::is_directory(kCorpus / "cre"))
            GTEST_SKIP() << "no corpus at " << kCorpus;
    }
};

TEST_F(CorpusSections, EveryCreatureReadsAndAnAddedEffectComesOutAgain) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / "cre")) {
        if (entry.path().extension() == ".md")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const std::string file = readFile(entry.path());
        const CreatureSections read = readSections(file, 0);
        ASSERT_TRUE(read.editable()) << read.problem;
        CreatureSections edited = read;
        const std::int64_t before = edited.proficiency(108);
        edited.setProficiency(108, 2);
        // Slot 20 may be taken in some of the files. Then addItem refuses, and it is enough that
        // the slot holds something.
        ASSERT_TRUE(edited.addItem(20, "POTN08") || edited.itemInSlot(20) >= 0);
        auto grown = layOutSections(file, 0, edited);
        ASSERT_TRUE(grown);
        CreatureSections back = readSections(*grown, 0);
        ASSERT_TRUE(back.editable()) << back.problem;
        EXPECT_EQ(back.proficiency(108), 2);
        // Takes the edit back: the old stars return, and the item goes only if the slot was empty
        // at first, so an item the file came with isn't removed.
        back.setProficiency(108, before);
        if (read.itemInSlot(20) < 0) {
            ASSERT_TRUE(back.removeItem(20));
        }
        // Each section is back where it was: the file is the original again (items that had no
        // place keep the one they were given).
        auto restored = layOutSections(*grown, 0, back);
        // An offset before the end of the header can't be a place for items. Such a file gets a
        // new place on growing, so it can't be expected to return to its first bytes.
        const bool itemsPlaced =
            read.places[static_cast<std::size_t>(Kind::Items)].offset >= kCreatureHeaderLength;
        if (before == 0 && itemsPlaced) {
            ASSERT_TRUE(restored);
            EXPECT_EQ(*restored, file);
        }
    }
    // Without this, a corpus folder with no creatures in it would pass without checking anything.
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace tavrin
