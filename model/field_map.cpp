#include "model/field_map.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>

namespace tavrin {
namespace {

template <class T> struct ElementOf {
    using type = T;
    static constexpr int count = 1;
};
template <class T, std::size_t N> struct ElementOf<std::array<T, N>> {
    using type = T;
    static constexpr int count = static_cast<int>(N);
};

template <class T> struct MemberOf;
template <class T> struct MemberOf<T CharacterRecord::*> { using type = T; };
template <auto Member> using MemberType = typename MemberOf<decltype(Member)>::type;

template <auto Member> auto& element(auto& record, int index) {
    if constexpr (ElementOf<MemberType<Member>>::count == 1)
        return record.*Member;
    else
        return (record.*Member)[static_cast<std::size_t>(index)];
}

template <auto Member> std::int64_t getNumber(const CharacterRecord& record, int index) {
    return element<Member>(record, index);
}

template <auto Member> void setNumber(CharacterRecord& record, int index, std::int64_t value) {
    using T = typename ElementOf<MemberType<Member>>::type;
    element<Member>(record, index) = static_cast<T>(value);
}

template <auto Member>
constexpr FieldInfo number(std::string_view name, int offset, FieldUse read = FieldUse::Always,
                           FieldUse written = FieldUse::Always) {
    using Element = ElementOf<MemberType<Member>>;
    using T = typename Element::type;
    return {name, offset,  static_cast<int>(sizeof(T)), std::is_signed_v<T>, Element::count,
            read, written, &getNumber<Member>,          &setNumber<Member>};
}

constexpr FieldInfo text(std::string_view name, int offset, int width,
                         std::string CharacterRecord::*readInto,
                         std::string CharacterRecord::*writtenFrom) {
    return {name,    offset,  width,    false,      1, FieldUse::Always, FieldUse::Always,
            nullptr, nullptr, readInto, writtenFrom};
}

using R = CharacterRecord;
constexpr auto creatureOnly = FieldUse::CreatureFileOnly;
constexpr auto always = FieldUse::Always;
constexpr auto never = FieldUse::Never;

const std::array kFieldMap = {
    number<&R::LongNameRef>("LongNameRef", 0x08, creatureOnly, always),
    number<&R::ShortNameRef>("ShortNameRef", 0x0C, creatureOnly, always),
    number<&R::XpWorth>("XpWorth", 0x14),
    number<&R::Experience>("Experience", 0x18),
    number<&R::Gold>("Gold", 0x1C),
    number<&R::StateFlags>("StateFlags", 0x20),
    number<&R::CurrentHp>("CurrentHp", 0x24),
    number<&R::MaxHp>("MaxHp", 0x26),
    number<&R::AnimationId>("AnimationId", 0x28),
    text("SmallPortrait", 0x34, 8, &R::SmallPortrait, &R::SmallPortraitRef),
    text("LargePortrait", 0x3C, 8, &R::LargePortrait, &R::LargePortraitRef),
    number<&R::Reputation>("Reputation", 0x44),
    number<&R::ArmorClass>("ArmorClass", 0x48),
    number<&R::Thac0>("Thac0", 0x52),
    number<&R::Attacks>("Attacks", 0x53),
    number<&R::SavingThrows>("SavingThrows", 0x54),
    number<&R::Resistances>("Resistances", 0x59),
    number<&R::Lore>("Lore", 0x66),
    number<&R::ThiefSkills>("ThiefSkills", 0x67),
    number<&R::Proficiencies>("Proficiencies", 0x6E),
    number<&R::Levels>("Levels", 0x234),
    number<&R::Strength>("Strength", 0x238),
    number<&R::StrengthBonus>("StrengthBonus", 0x239),
    number<&R::Intelligence>("Intelligence", 0x23A),
    number<&R::Wisdom>("Wisdom", 0x23B),
    number<&R::Dexterity>("Dexterity", 0x23C),
    number<&R::Constitution>("Constitution", 0x23D),
    number<&R::Charisma>("Charisma", 0x23E),
    number<&R::RacialEnemy>("RacialEnemy", 0x241),
    number<&R::Specialty>("Specialty", 0x246),
    number<&R::EnemyAlly>("EnemyAlly", 0x270),
    number<&R::General>("General", 0x271),
    number<&R::Race>("Race", 0x272),
    number<&R::ClassCode>("ClassCode", 0x273),
    number<&R::Gender>("Gender", 0x275),
    number<&R::Alignment>("Alignment", 0x27B),
    number<&R::ItemsOffset>("ItemsOffset", 0x2BC, always, never),
    number<&R::ItemCount>("ItemCount", 0x2C0, always, never),
};

constexpr std::array<SoundByte, 13> kCharacterSoundBytes = {{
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

std::int64_t FieldInfo::minimum() const {
    return isSigned ? -(std::int64_t{1} << (8 * width - 1)) : 0;
}

std::int64_t FieldInfo::maximum() const {
    return isSigned ? (std::int64_t{1} << (8 * width - 1)) - 1
                    : (std::int64_t{1} << (8 * width)) - 1;
}

std::span<const FieldInfo> fieldMap() {
    return kFieldMap;
}

const FieldInfo* findField(std::string_view name) {
    const auto found = std::ranges::find(kFieldMap, name, &FieldInfo::name);
    return found == kFieldMap.end() ? nullptr : &*found;
}

std::int64_t fieldValue(const FieldInfo& field, const CharacterRecord& record, int index) {
    return field.get(record, index);
}

void setFieldValue(const FieldInfo& field, CharacterRecord& record, int index, std::int64_t value) {
    field.set(record, index, value);
}

std::span<const SoundByte> characterSoundBytes() {
    return kCharacterSoundBytes;
}

} // namespace tavrin
