/*
 * Builds one constant table that ties each field of a creature block to a CharacterRecord member,
 * its offset and width in the file, and the way the panels show it. Each row is made from a member
 * pointer, so the accessors, element count, width and sign come from the member's own type at
 * compile time. Panel labels, control names and ranges hang on a row as spans over constant
 * arrays. Lookups by key or by control name scan the table and return pointers into it, and values
 * then pass through the row's accessors as 64-bit integers. Nothing here changes after start-up,
 * so those pointers and spans stay valid for the whole run.
 */
#include "model/field_map.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <type_traits>

namespace tavrin {
namespace {

// Splits a member's type into its element type and element count, so that plain members and arrays
// go through the same code. A plain member counts as one element of its own type.
template <class T> struct ElementOf {
    using type = T;
    static constexpr int count = 1;
};
template <class T, std::size_t N> struct ElementOf<std::array<T, N>> {
    using type = T;
    static constexpr int count = static_cast<int>(N);
};

// Left undefined on purpose: only the specialization for pointers to CharacterRecord members has a
// body, so a row built from anything else does not compile.
template <class T> struct MemberOf;
template <class T> struct MemberOf<T CharacterRecord::*> { using type = T; };
template <auto Member> using MemberType = typename MemberOf<decltype(Member)>::type;

// Picks the element at compile time. A plain member ignores the index; an array member uses it
// unchecked, so the caller keeps it from 0 to count - 1. Because `record` is deduced, a const
// record gives a const reference, and getNumber and setNumber can share this. A std::array of one
// element would be taken for a plain member and not fit the accessors.
template <auto Member> auto& element(auto& record, int index) {
    if constexpr (ElementOf<MemberType<Member>>::count == 1)
        return record.*Member;
    else
        return (record.*Member)[static_cast<std::size_t>(index)];
}

// Widening to 64 bits keeps the value as its type reads it: the byte 0xFF gives 255 from an
// unsigned member and -1 from a signed one.
template <auto Member> std::int64_t getNumber(const CharacterRecord& record, int index) {
    return element<Member>(record, index);
}

template <auto Member> void setNumber(CharacterRecord& record, int index, std::int64_t value) {
    using T = typename ElementOf<MemberType<Member>>::type;
    // The cast drops the high bits of a value that does not fit: 300 stored in an unsigned byte
    // becomes 44. Hence the caller's duty to stay within minimum() and maximum().
    element<Member>(record, index) = static_cast<T>(value);
}

// The width in the file is the size of the member's element type, so changing that type in
// CharacterRecord also changes how many bytes the field takes up.
template <auto Member>
constexpr FieldInfo number(std::string_view name, int offset, FieldUse read = FieldUse::Always,
                           FieldUse written = FieldUse::Always) {
    using Element = ElementOf<MemberType<Member>>;
    using T = typename Element::type;
    // Filled by position: the order must follow the declaration of FieldInfo. The members after
    // `set` keep their defaults, which makes the row a number field shown in no panel until
    // shownAs() changes it.
    return {name, offset,  static_cast<int>(sizeof(T)), std::is_signed_v<T>, Element::count,
            read, written, &getNumber<Member>,          &setNumber<Member>};
}

// A text field has null accessors, and its non-null `text` pointer is what isText() tests. The
// text read and the text written are two separate members, so a change to the first does not reach
// the file by itself.
constexpr FieldInfo text(std::string_view name, int offset, int width,
                         std::string CharacterRecord::*readInto,
                         std::string CharacterRecord::*writtenFrom) {
    return {name,    offset,  width,    false,      1, FieldUse::Always, FieldUse::Always,
            nullptr, nullptr, readInto, writtenFrom};
}

// The field as the panels show it.
constexpr FieldInfo shownAs(FieldInfo field, FieldShown shown,
                            std::span<const FieldElement> elements,
                            CodedList list = CodedList::Attacks) {
    // `field` is a copy, so a row can be wrapped in this call while the table is being built. The
    // elements are only referred to, not copied, and therefore must be arrays that last as long as
    // the table.
    field.shown = shown;
    field.elements = elements;
    field.list = list;
    return field;
}

using R = CharacterRecord;
constexpr auto creatureOnly = FieldUse::CreatureFileOnly;
constexpr auto always = FieldUse::Always;
constexpr auto never = FieldUse::Never;
using enum FieldShown;

// The Parts' ranges, widened to the negative values the game uses for THAC0 and resistances.
constexpr ValueRange kAbility{3, 25};
// The only range with a first line of its own, which rangeFirstLine() returns in place of the
// generated sentence.
constexpr ValueRange kExceptionalStrength{
    0, 100, "Must be between 0 to 100! (Both 00 and 100 will give you 18/00.)"};
constexpr ValueRange kHitPoints{0, 25000};
// A range with a negative lowest value needs a signed record member; in an unsigned one -20 would
// be stored as a large positive number.
constexpr ValueRange kArmorClass{-20, 10};
constexpr ValueRange kThac0{-20, 20};
constexpr ValueRange kPercent{0, 100};
constexpr ValueRange kExperience{0, 100000000};
constexpr ValueRange kGold{0, 5000000};
constexpr ValueRange kFirstLevel{1, 100};
constexpr ValueRange kResistance{-100, 100};
constexpr ValueRange kSavingThrow{1, 20};
constexpr ValueRange kThiefSkill{0, 120};

constexpr FieldElement kXpWorth[] = {{"Exp. Worth", "txtExpWorth"}};
constexpr FieldElement kExperienceBox[] = {{"Total Exp", "txtAttributes_12", kExperience}};
constexpr FieldElement kGoldBox[] = {{"Gold Pieces", "txtAttributes_13", kGold}};
constexpr FieldElement kState[] = {{"State", "cmdState"}};
constexpr FieldElement kCurrentHp[] = {{"(Base) HP", "txtAttributes_7", kHitPoints}};
constexpr FieldElement kMaxHp[] = {{"(Base) HP of", "txtAttributes_8", kHitPoints}};
constexpr FieldElement kAnimation[] = {{"Animation", "txtAnimate"}};
constexpr FieldElement kSmallPortrait[] = {{"Small Portrait", ""}};
constexpr FieldElement kLargePortrait[] = {{"Large Portrait", ""}};
constexpr FieldElement kHideInShadows[] = {{"Hide in Shadows", "txtThief_4", kThiefSkill}};
constexpr FieldElement kArmorClassBox[] = {{"(Base) Armor Class", "txtAttributes_9", kArmorClass}};
constexpr FieldElement kThac0Box[] = {{"(Base) THAC0", "txtAttributes_10", kThac0}};
constexpr FieldElement kAttacks[] = {{"(Base) No. Attacks", "cboAttacks"}};
// The position in such an array is also the element's index in the record member, so the order
// must be that of the bytes in the file: "Breath Weapons" is index 3 for the label, the control
// and the value alike.
constexpr FieldElement kSavingThrows[] = {{"Paralyze/Poison/Death", "txtSavThrows_0", kSavingThrow},
                                          {"Rod/Staff/Wand", "txtSavThrows_1", kSavingThrow},
                                          {"Petrify/Polymorph", "txtSavThrows_2", kSavingThrow},
                                          {"Breath Weapons", "txtSavThrows_3", kSavingThrow},
                                          {"Spells", "txtSavThrows_4", kSavingThrow}};
constexpr FieldElement kResistances[] = {{"Fire", "txtAttributes_17", kResistance},
                                         {"Cold", "txtAttributes_18", kResistance},
                                         {"Electricity", "txtAttributes_19", kResistance},
                                         {"Acid", "txtAttributes_20", kResistance},
                                         {"Magic", "txtAttributes_21", kResistance},
                                         {"Magic Fire", "txtAttributes_22", kResistance},
                                         {"Magic Cold", "txtAttributes_23", kResistance},
                                         {"Slashing", "txtAttributes_24", kResistance},
                                         {"Crushing", "txtAttributes_25", kResistance},
                                         {"Piercing", "txtAttributes_26", kResistance},
                                         {"Missile", "txtAttributes_27", kResistance}};
constexpr FieldElement kDetectIllusion[] = {{"Detect Illusion", "txtThief_5", kThiefSkill}};
constexpr FieldElement kSetTraps[] = {{"Set Traps", "txtThief_6", kThiefSkill}};
constexpr FieldElement kLore[] = {{"(Base) Lore [Identify]", "txtAttributes_11", kPercent}};
// These four share one array member, while the other thief skills are fields of their own at other
// offsets. The number in a control's name is thus not always the element index: txtThief_2 is
// element 2 here, but txtThief_5 is element 0 of DetectIllusion.
constexpr FieldElement kThiefSkills[] = {{"Open Locks", "txtThief_0", kThiefSkill},
                                         {"Move Silently", "txtThief_1", kThiefSkill},
                                         {"Find Traps", "txtThief_2", kThiefSkill},
                                         {"Pick Pockets", "txtThief_3", kThiefSkill}};
constexpr FieldElement kProficiencies[] = {
    {"Large Sword", "cboWeaponProficiencies_0"},   {"Small Sword", "cboWeaponProficiencies_1"},
    {"Bow", "cboWeaponProficiencies_2"},           {"Spear", "cboWeaponProficiencies_3"},
    {"Blunt Weapons", "cboWeaponProficiencies_4"}, {"Spiked Weapons", "cboWeaponProficiencies_5"},
    {"Axe", "cboWeaponProficiencies_6"},           {"Missile Weapons", "cboWeaponProficiencies_7"}};
// The first class needs at least level 1; the other two accept 0.
constexpr FieldElement kLevels[] = {{"Levels (first class)", "txtAttributes_14", kFirstLevel},
                                    {"Levels (second class)", "txtAttributes_15", kPercent},
                                    {"Levels (third class)", "txtAttributes_16", kPercent}};
constexpr FieldElement kStrength[] = {{"Strength", "txtAttributes_0", kAbility}};
constexpr FieldElement kStrengthBonus[] = {
    {"Exceptional Strength", "txtAttributes_1", kExceptionalStrength}};
constexpr FieldElement kIntelligence[] = {{"Intelligence", "txtAttributes_2", kAbility}};
constexpr FieldElement kWisdom[] = {{"Wisdom", "txtAttributes_3", kAbility}};
constexpr FieldElement kDexterity[] = {{"Dexterity", "txtAttributes_4", kAbility}};
constexpr FieldElement kConstitution[] = {{"Constitution", "txtAttributes_5", kAbility}};
constexpr FieldElement kCharisma[] = {{"Charisma", "txtAttributes_6", kAbility}};
constexpr FieldElement kRacialEnemy[] = {{"Racial Enemy", "cboRacialEnemy"}};
constexpr FieldElement kSpecialty[] = {{"Specialty", "cboSpecialty"}};
constexpr FieldElement kEnemyAlly[] = {{"Enemy/Ally", "cboEA"}};
constexpr FieldElement kRace[] = {{"Race", "cboRace"}};
constexpr FieldElement kClass[] = {{"Class", "cboClass"}};
constexpr FieldElement kGender[] = {{"Gender", "cboSex"}};
constexpr FieldElement kAlignment[] = {{"Alignment", "cboAlignment"}};

// Rows stay in ascending offset order, since the table's order is the order of reading and
// writing. Neighbours must not overlap: five one-byte elements from 0x54 end at 0x58, just before
// the next row at 0x59. The name references are written to both kinds of file but read only from a
// creature file; the items' offset and count are read but never written from here.
const std::array kFieldMap = {
    number<&R::LongNameRef>("LongNameRef", 0x08, creatureOnly, always),
    number<&R::ShortNameRef>("ShortNameRef", 0x0C, creatureOnly, always),
    shownAs(number<&R::XpWorth>("XpWorth", 0x14), Number, kXpWorth),
    shownAs(number<&R::Experience>("Experience", 0x18), Number, kExperienceBox),
    shownAs(number<&R::Gold>("Gold", 0x1C), Number, kGoldBox),
    shownAs(number<&R::StateFlags>("StateFlags", 0x20), Flags, kState),
    shownAs(number<&R::CurrentHp>("CurrentHp", 0x24), Number, kCurrentHp),
    shownAs(number<&R::MaxHp>("MaxHp", 0x26), Number, kMaxHp),
    shownAs(number<&R::AnimationId>("AnimationId", 0x28), Hexadecimal, kAnimation),
    shownAs(text("SmallPortrait", 0x34, 8, &R::SmallPortrait, &R::SmallPortraitRef), Text,
            kSmallPortrait),
    shownAs(text("LargePortrait", 0x3C, 8, &R::LargePortrait, &R::LargePortraitRef), Text,
            kLargePortrait),
    number<&R::Reputation>("Reputation", 0x44),
    shownAs(number<&R::HideInShadows>("HideInShadows", 0x45), Number, kHideInShadows),
    shownAs(number<&R::ArmorClass>("ArmorClass", 0x48), Number, kArmorClassBox),
    shownAs(number<&R::Thac0>("Thac0", 0x52), Number, kThac0Box),
    shownAs(number<&R::Attacks>("Attacks", 0x53), Position, kAttacks, CodedList::Attacks),
    shownAs(number<&R::SavingThrows>("SavingThrows", 0x54), Number, kSavingThrows),
    shownAs(number<&R::Resistances>("Resistances", 0x59), Number, kResistances),
    shownAs(number<&R::DetectIllusion>("DetectIllusion", 0x64), Number, kDetectIllusion),
    shownAs(number<&R::SetTraps>("SetTraps", 0x65), Number, kSetTraps),
    shownAs(number<&R::Lore>("Lore", 0x66), Number, kLore),
    shownAs(number<&R::ThiefSkills>("ThiefSkills", 0x67), Number, kThiefSkills),
    shownAs(number<&R::Proficiencies>("Proficiencies", 0x6E), List, kProficiencies,
            CodedList::Proficiency),
    shownAs(number<&R::Levels>("Levels", 0x234), Number, kLevels),
    number<&R::Sex>("Sex", 0x237),
    shownAs(number<&R::Strength>("Strength", 0x238), Number, kStrength),
    shownAs(number<&R::StrengthBonus>("StrengthBonus", 0x239), Number, kStrengthBonus),
    shownAs(number<&R::Intelligence>("Intelligence", 0x23A), Number, kIntelligence),
    shownAs(number<&R::Wisdom>("Wisdom", 0x23B), Number, kWisdom),
    shownAs(number<&R::Dexterity>("Dexterity", 0x23C), Number, kDexterity),
    shownAs(number<&R::Constitution>("Constitution", 0x23D), Number, kConstitution),
    shownAs(number<&R::Charisma>("Charisma", 0x23E), Number, kCharisma),
    shownAs(number<&R::RacialEnemy>("RacialEnemy", 0x241), List, kRacialEnemy,
            CodedList::RacialEnemy),
    shownAs(number<&R::Specialty>("Specialty", 0x246), List, kSpecialty, CodedList::Specialty),
    shownAs(number<&R::EnemyAlly>("EnemyAlly", 0x270), List, kEnemyAlly, CodedList::EnemyAlly),
    number<&R::General>("General", 0x271),
    shownAs(number<&R::Race>("Race", 0x272), List, kRace, CodedList::Race),
    shownAs(number<&R::ClassCode>("ClassCode", 0x273), List, kClass, CodedList::Class),
    shownAs(number<&R::Gender>("Gender", 0x275), List, kGender, CodedList::Gender),
    shownAs(number<&R::Alignment>("Alignment", 0x27B), List, kAlignment, CodedList::Alignment),
    number<&R::ItemsOffset>("ItemsOffset", 0x2BC, always, never),
    number<&R::ItemCount>("ItemCount", 0x2C0, always, never),
};

// The references are the 13 consecutive numbers 107 to 119, each used once, so raising them by
// kFemaleSoundRaise gives 120 to 132 with no overlap. The size is spelled out: a missing row would
// still compile and leave an entry with offset 0 and reference 0.
constexpr std::array<CharacterSound, 13> kCharacterSounds = {{
    {0xBC, 108},
    {0xC0, 109},
    {0xC4, 110},
    {0xC8, 107},
    {0xEC, 118},
    {0xF0, 119},
    {0xF4, 111},
    {0x10C, 112},
    {0x110, 113},
    {0x114, 114},
    {0x124, 115},
    {0x128, 116},
    {0x12C, 117},
}};

} // namespace

// For one signed byte this is -(1 << 7), or -128; an unsigned field starts at 0.
std::int64_t FieldInfo::minimum() const {
    return isSigned ? -(std::int64_t{1} << (8 * width - 1)) : 0;
}

// One byte gives 127 when signed and 255 when not. The shift is done in 64 bits because an
// unsigned four-byte field needs 1 << 32. Meant for number fields of up to four bytes: an unsigned
// width of 8, which the text fields have, would shift by the full 64 bits.
std::int64_t FieldInfo::maximum() const {
    return isSigned ? (std::int64_t{1} << (8 * width - 1)) - 1
                    : (std::int64_t{1} << (8 * width)) - 1;
}

std::span<const FieldInfo> fieldMap() {
    return kFieldMap;
}

// A linear search that compares the whole key, case included. The pointer leads into the constant
// table, so the caller may keep it and must not free it.
const FieldInfo* findField(std::string_view name) {
    const auto found = std::ranges::find(kFieldMap, name, &FieldInfo::name);
    return found == kFieldMap.end() ? nullptr : &*found;
}

// For number fields only: a text field's `get` is null, so check isText() first. The index goes on
// unchecked to the record's array.
std::int64_t fieldValue(const FieldInfo& field, const CharacterRecord& record, int index) {
    return field.get(record, index);
}

// Like fieldValue(), this needs a number field and an index below `count`; a value that is too
// large is cut to the element's width without notice.
void setFieldValue(const FieldInfo& field, CharacterRecord& record, int index, std::int64_t value) {
    field.set(record, index, value);
}

std::span<const CharacterSound> characterSounds() {
    return kCharacterSounds;
}

// Bounded by the panel entries, not by `count`: a field shown in no panel has no entries and gives
// null for every index, even though its value can be read.
const FieldElement* FieldInfo::element(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size())
        return nullptr;
    return &elements[static_cast<std::size_t>(index)];
}

// Falls back to the key when there is no panel entry, so Reputation, which has none, is labelled
// "Reputation".
std::string_view FieldInfo::label(int index) const {
    const FieldElement* entry = element(index);
    return entry != nullptr ? entry->label : name;
}

// Searches every element of every field and returns the first match, so control names must be
// unique across the table. "txtAttributes_18" gives the Resistances field with index 1. The index
// comes from the loop over the entries, which is why FieldAt::element() may dereference the result
// without a null test.
std::optional<FieldAt> fieldOfControl(std::string_view objectName) {
    // An empty control name marks an element that has no control, so it must not count as a match.
    if (objectName.empty())
        return std::nullopt;
    for (const FieldInfo& field : kFieldMap)
        for (std::size_t i = 0; i < field.elements.size(); ++i)
            if (field.elements[i].control == objectName)
                return FieldAt{&field, static_cast<int>(i)};
    return std::nullopt;
}

std::string rangeFirstLine(const ValueRange& range) {
    if (!range.firstLine.empty())
        return std::string(range.firstLine);
    return "Must be between " + std::to_string(range.lowest) + " to " +
           std::to_string(range.highest) + "!";
}

// Only builds the text; the caller has already found the value out of range and chosen what to
// restore. The lines are parted by CR LF, with the doubled pair making the empty line. The view is
// copied into a string because the joining needs one.
std::string rangeMessage(const ValueRange& range, std::string_view restoredText) {
    return rangeFirstLine(range) + "\r\n\r\nThe value has been changed\r\nto a value of " +
           std::string(restoredText) + "!";
}

} // namespace tavrin
