/*
 * Checks the table that ties each named field to its place in the creature block, its member of
 * CharacterRecord and its labels and controls on screen. Some tests walk the whole table, so a
 * field added later is covered without a change here. Others compare chosen fields with literal
 * offsets, limits and messages, and must be changed along with the table. Lookups by name or
 * control are checked to lead back to the very entry they came from.
 */
#include "model/field_map.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrin {
namespace {

TEST(FieldMap, StatesEachPositionOnceInOffsetOrder) {
    // The first byte after the previous field. Gaps between fields are allowed, overlaps are not.
    int end = 0;
    for (const FieldInfo& field : fieldMap()) {
        SCOPED_TRACE(std::string(field.name));
        EXPECT_GE(field.creatureOffset, end);
        // SavingThrows, for example, starts at 0x54 and has five values of one byte, so it ends at
        // 0x59, where Resistances begins.
        end = field.creatureOffset + field.width * field.count;
        // Compares addresses, not contents: a second entry with the same name would fail, because
        // the lookup can return just one of them.
        EXPECT_EQ(findField(field.name), &field);
    }
    EXPECT_LE(end, kCreatureBlockLength);
    // Names are matched with their case: the field is XpWorth.
    EXPECT_EQ(findField("xpworth"), nullptr);
    EXPECT_EQ(findField("Name"), nullptr); // not in the creature block
}

TEST(FieldMap, GivesEachFieldItsWidthAndSignedness) {
    // The limits follow from width and sign: two signed bytes give -32768 to 32767. Four unsigned
    // ones reach 4294967295, more than a 32-bit int holds, hence std::int64_t.
    const struct {
        const char* name;
        int offset, width, count;
        bool isSigned;
        std::int64_t minimum, maximum;
    } cases[] = {
        {"XpWorth", 0x14, 4, 1, true, -2147483648LL, 2147483647LL},
        {"StateFlags", 0x20, 4, 1, true, -2147483648LL, 2147483647LL},
        {"AnimationId", 0x28, 4, 1, false, 0, 4294967295LL},
        {"HideInShadows", 0x45, 1, 1, false, 0, 255},
        {"Thac0", 0x52, 1, 1, true, -128, 127},
        {"Attacks", 0x53, 1, 1, false, 0, 255},
        {"SavingThrows", 0x54, 1, 5, true, -128, 127},
        {"Resistances", 0x59, 1, 11, true, -128, 127},
        {"DetectIllusion", 0x64, 1, 1, false, 0, 255},
        {"SetTraps", 0x65, 1, 1, false, 0, 255},
        {"Sex", 0x237, 1, 1, false, 0, 255},
        {"Proficiencies", 0x6E, 1, 8, false, 0, 255},
        {"Levels", 0x234, 1, 3, false, 0, 255},
        {"Specialty", 0x246, 2, 1, true, -32768, 32767},
        {"ItemsOffset", 0x2BC, 4, 1, true, -2147483648LL, 2147483647LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldInfo* field = findField(c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->creatureOffset, c.offset);
        EXPECT_EQ(field->width, c.width);
        EXPECT_EQ(field->count, c.count);
        EXPECT_EQ(field->isSigned, c.isSigned);
        EXPECT_EQ(field->minimum(), c.minimum);
        EXPECT_EQ(field->maximum(), c.maximum);
    }
}

TEST(FieldMap, SaysWhatIsReadAndWrittenForEachKind) {
    // Reading and writing are separate for each kind of file: this field is not read from a
    // character, yet is written for one.
    const FieldInfo& longName = *findField("LongNameRef");
    EXPECT_TRUE(longName.readFor(FileKind::Creature));
    EXPECT_FALSE(longName.readFor(FileKind::Character));
    EXPECT_TRUE(longName.writtenFor(FileKind::Character));
    // Read from the file but not written back as plain fields.
    for (const char* name : {"ItemsOffset", "ItemCount"}) {
        EXPECT_TRUE(findField(name)->readFor(FileKind::Character));
        EXPECT_FALSE(findField(name)->writtenFor(FileKind::Creature));
    }
    const FieldInfo& portrait = *findField("SmallPortrait");
    EXPECT_TRUE(portrait.isText());
    EXPECT_EQ(portrait.width, 8);
    // The entry names two different members of the record, one for the text and one for the text
    // as written.
    EXPECT_EQ(portrait.text, &CharacterRecord::SmallPortrait);
    EXPECT_EQ(portrait.writtenText, &CharacterRecord::SmallPortraitRef);
}

TEST(FieldMap, GetsAndSetsEveryElementOfTheRecord) {
    CharacterRecord record;
    for (const FieldInfo& field : fieldMap()) {
        // Text fields have no numeric value to get or set.
        if (field.isText())
            continue;
        SCOPED_TRACE(std::string(field.name));
        for (int i = 0; i < field.count; ++i) {
            // Both ends of the range are tried, to catch a lost sign or a value cut short. The
            // index moves the value inwards: SavingThrows at index 2 gets 127 - 2 = 125, then -128
            // + 2 = -126.
            setFieldValue(field, record, i, field.maximum() - i);
            EXPECT_EQ(fieldValue(field, record, i), field.maximum() - i);
            setFieldValue(field, record, i, field.minimum() + i);
            EXPECT_EQ(fieldValue(field, record, i), field.minimum() + i);
        }
    }
    // Read from the record's own member, as a setter and getter that shared a wrong member would
    // agree with each other. 200 also needs the byte to be unsigned.
    setFieldValue(*findField("Levels"), record, 2, 200);
    EXPECT_EQ(record.Levels[2], 200);
    setFieldValue(*findField("StateFlags"), record, 0, -1);
    // Setting -1 in a signed field of four bytes sets all 32 bits.
    EXPECT_EQ(static_cast<std::uint32_t>(record.StateFlags), 0xFFFFFFFFu);
}

// Each shown field names one element per value, each control once; a range lies inside what
// the field holds, so a typed value in range always fits.
TEST(FieldMap, EachShownElementHasItsNameControlAndRange) {
    // Both sets span the whole table, so a label or control used by two different fields is caught
    // as well.
    std::set<std::string_view> controls;
    std::set<std::string_view> labels;
    for (const FieldInfo& field : fieldMap()) {
        SCOPED_TRACE(std::string(field.name));
        if (field.shown == FieldShown::NotShown) {
            EXPECT_TRUE(field.elements.empty());
            continue;
        }
        // Must hold before the loop, which asks for an element for each index below count.
        ASSERT_EQ(static_cast<int>(field.elements.size()), field.count);
        for (int i = 0; i < field.count; ++i) {
            const FieldElement& element = *field.element(i);
            EXPECT_FALSE(element.label.empty());
            EXPECT_TRUE(labels.insert(element.label).second) << element.label;
            EXPECT_EQ(field.label(i), element.label);
            // An element may have no control; it is then left out of the uniqueness check and the
            // reverse lookup.
            if (!element.control.empty()) {
                EXPECT_TRUE(controls.insert(element.control).second) << element.control;
                const std::optional<FieldAt> at = fieldOfControl(element.control);
                ASSERT_TRUE(at);
                EXPECT_EQ(at->field, &field);
                EXPECT_EQ(at->index, i);
            }
            if (element.range) {
                EXPECT_GE(element.range->lowest, field.minimum());
                EXPECT_LE(element.range->highest, field.maximum());
                // A range has to leave a choice of at least two values.
                EXPECT_LT(element.range->lowest, element.range->highest);
            }
        }
    }
    EXPECT_EQ(fieldOfControl("txtNothing"), std::nullopt);
    // An empty name finds nothing, even though elements without a control have an empty one.
    EXPECT_EQ(fieldOfControl(""), std::nullopt);
}

TEST(FieldMap, TheThreeOtherThievingSkillsAreOneRowEach) {
    // The offsets 0x45, 0x64 and 0x65 are not all adjacent, so these are three fields of one byte
    // each instead of one field with three values.
    const struct {
        const char* name;
        int offset;
        const char* label;
        const char* control;
    } cases[] = {{"HideInShadows", 0x45, "Hide in Shadows", "txtThief_4"},
                 {"DetectIllusion", 0x64, "Detect Illusion", "txtThief_5"},
                 {"SetTraps", 0x65, "Set Traps", "txtThief_6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldInfo& field = *findField(c.name);
        EXPECT_EQ(field.creatureOffset, c.offset);
        EXPECT_EQ(field.byteCount(), 1);
        EXPECT_EQ(field.label(), c.label);
        EXPECT_EQ(field.element(0)->control, c.control);
        EXPECT_EQ(field.element(0)->range->lowest, 0);
        // Narrower than the byte, which could hold up to 255.
        EXPECT_EQ(field.element(0)->range->highest, 120);
    }
}

TEST(FieldMap, ARangeMessageSaysTheRangeAndTheValueRestored) {
    const ValueRange ability = *findField("Strength")->element(0)->range;
    EXPECT_EQ(rangeFirstLine(ability), "Must be between 3 to 25!");
    // The first line comes from the range and the last from the text passed in, which is the value
    // put back.
    EXPECT_EQ(rangeMessage(ability, "14"),
              "Must be between 3 to 25!\r\n\r\nThe value has been changed\r\nto a value of 14!");
    // The range shown is -20 to 20, although the signed byte itself goes from -128 to 127.
    EXPECT_EQ(rangeFirstLine(*findField("Thac0")->element(0)->range), "Must be between -20 to 20!");
    // This range carries a note of its own, which follows the limits on the same line.
    EXPECT_EQ(rangeFirstLine(*findField("StrengthBonus")->element(0)->range),
              "Must be between 0 to 100! (Both 00 and 100 will give you 18/00.)");
}

} // namespace
} // namespace tavrin
