#include "model/field_map.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(FieldMap, StatesEachPositionOnceInOffsetOrder) {
    int end = 0;
    for (const FieldInfo& field : fieldMap()) {
        SCOPED_TRACE(std::string(field.name));
        EXPECT_GE(field.creatureOffset, end);
        end = field.creatureOffset + field.width * field.count;
        EXPECT_EQ(findField(field.name), &field);
    }
    EXPECT_LE(end, kCreatureBlockLength);
    EXPECT_EQ(findField("xpworth"), nullptr);
    EXPECT_EQ(findField("Name"), nullptr); // not in the creature block
}

TEST(FieldMap, GivesEachFieldItsWidthAndSignedness) {
    const struct {
        const char* name;
        int offset, width, count;
        bool isSigned;
        std::int64_t minimum, maximum;
    } cases[] = {
        {"XpWorth", 0x14, 4, 1, true, -2147483648LL, 2147483647LL},
        {"StateFlags", 0x20, 4, 1, true, -2147483648LL, 2147483647LL},
        {"AnimationId", 0x28, 2, 1, true, -32768, 32767},
        {"Attacks", 0x53, 1, 1, false, 0, 255},
        {"SavingThrows", 0x54, 1, 5, false, 0, 255},
        {"Resistances", 0x59, 1, 11, false, 0, 255},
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
    const FieldInfo& longName = *findField("LongNameRef");
    EXPECT_TRUE(longName.readFor(FileKind::Creature));
    EXPECT_FALSE(longName.readFor(FileKind::Character));
    EXPECT_TRUE(longName.writtenFor(FileKind::Character));
    for (const char* name : {"ItemsOffset", "ItemCount"}) {
        EXPECT_TRUE(findField(name)->readFor(FileKind::Character));
        EXPECT_FALSE(findField(name)->writtenFor(FileKind::Creature));
    }
    const FieldInfo& portrait = *findField("SmallPortrait");
    EXPECT_TRUE(portrait.isText());
    EXPECT_EQ(portrait.width, 8);
    EXPECT_EQ(portrait.text, &CharacterRecord::SmallPortrait);
    EXPECT_EQ(portrait.writtenText, &CharacterRecord::SmallPortraitRef);
}

TEST(FieldMap, GetsAndSetsEveryElementOfTheRecord) {
    CharacterRecord record;
    for (const FieldInfo& field : fieldMap()) {
        if (field.isText())
            continue;
        SCOPED_TRACE(std::string(field.name));
        for (int i = 0; i < field.count; ++i) {
            setFieldValue(field, record, i, field.maximum() - i);
            EXPECT_EQ(fieldValue(field, record, i), field.maximum() - i);
            setFieldValue(field, record, i, field.minimum() + i);
            EXPECT_EQ(fieldValue(field, record, i), field.minimum() + i);
        }
    }
    setFieldValue(*findField("Levels"), record, 2, 200);
    EXPECT_EQ(record.Levels[2], 200);
    setFieldValue(*findField("StateFlags"), record, 0, -1);
    EXPECT_EQ(static_cast<std::uint32_t>(record.StateFlags), 0xFFFFFFFFu);
}

} // namespace
} // namespace tavrin
