#include "tables/field_changes.h"

#include "tables/field_text.h"

#include <algorithm>

namespace tavrin {
namespace {

std::string elementKey(const FieldInfo& field, int index) {
    std::string key(field.name);
    if (field.count > 1)
        key.append("[").append(std::to_string(index)).append("]"); // GCC 12 -O3: no "[" + &&
    return key;
}

bool sameValue(const FieldInfo& field, const CharacterRecord& a, const CharacterRecord& b,
               int index) {
    if (field.isText())
        return a.*field.text == b.*field.text;
    return fieldValue(field, a, index) == fieldValue(field, b, index);
}

constexpr int kFirstProficiency = 89;
constexpr int kLastProficiency = 115;

const SectionEntry* itemIn(const CreatureSections& sections, int slot) {
    const int item = sections.itemInSlot(slot);
    return item < 0 ? nullptr : &sections.items[static_cast<std::size_t>(item)];
}

// An item by its code; two entries of one code by their charges and flags too.
std::string itemText(const SectionEntry* item, bool detailed) {
    if (item == nullptr)
        return {};
    std::string text = item->code();
    if (detailed) {
        text.append(", charges ");
        for (std::size_t i = 0; i < 3; ++i)
            text.append(i == 0 ? "" : "/")
                .append(std::to_string(item->number(entry::ItemCharges + 2 * i, 2)));
        text.append(", flags ").append(std::to_string(item->number(entry::ItemFlags, 4)));
    }
    return text;
}

std::string spellText(const SectionEntry& spell) {
    const auto type = static_cast<SpellType>(spell.number(entry::SpellType, 2));
    return spell.code() + " (" + std::string(spellTypeName(type)) + " " +
           std::to_string(spell.number(entry::SpellLevel, 2) + 1) + ")";
}

void sectionChanges(const CreatureSections& before, const CreatureSections& after,
                    std::vector<FieldChange>& changes) {
    for (int stat = kFirstProficiency; stat <= kLastProficiency; ++stat)
        if (before.proficiency(stat) != after.proficiency(stat))
            changes.push_back({nullptr, stat, ChangeOf::Proficiency,
                               "BG2Proficiency[" + std::to_string(stat) + "]",
                               std::string(proficiencyName(stat)),
                               std::to_string(before.proficiency(stat)),
                               std::to_string(after.proficiency(stat))});
    for (int slot = 0; slot < kItemSlotCount; ++slot) {
        const SectionEntry* was = itemIn(before, slot);
        const SectionEntry* now = itemIn(after, slot);
        if ((was == nullptr) == (now == nullptr) && (was == nullptr || *was == *now))
            continue;
        const bool sameCode = was != nullptr && now != nullptr && was->code() == now->code();
        changes.push_back({nullptr, slot, ChangeOf::ItemSlot, "Items[" + std::to_string(slot) + "]",
                           "Item slot " + std::to_string(slot), itemText(was, sameCode),
                           itemText(now, sameCode)});
    }
    // Known spells that one record has and the other does not, entry by entry.
    std::vector<bool> matched(after.knownSpells.size(), false);
    for (const SectionEntry& spell : before.knownSpells) {
        const auto found = std::ranges::find_if(after.knownSpells, [&](const SectionEntry& e) {
            return e == spell && !matched[static_cast<std::size_t>(&e - after.knownSpells.data())];
        });
        if (found != after.knownSpells.end()) {
            matched[static_cast<std::size_t>(found - after.knownSpells.begin())] = true;
            continue;
        }
        changes.push_back({nullptr, -1, ChangeOf::KnownSpell, "KnownSpells", "Known spell",
                           spellText(spell), ""});
    }
    for (std::size_t i = 0; i < after.knownSpells.size(); ++i)
        if (!matched[i])
            changes.push_back({nullptr, static_cast<int>(i), ChangeOf::KnownSpell, "KnownSpells",
                               "Known spell", "", spellText(after.knownSpells[i])});
}

} // namespace

std::vector<FieldChange> fieldChanges(const CharacterRecord& before, const CharacterRecord& after,
                                      ChangeScope scope) {
    std::vector<FieldChange> changes;
    if (before.Name != after.Name)
        changes.push_back({nullptr, 0, ChangeOf::Name, "Name", "Name", before.Name, after.Name});
    for (const FieldInfo& field : fieldMap()) {
        if (scope == ChangeScope::Shown && field.shown == FieldShown::NotShown)
            continue;
        for (int i = 0; i < field.count; ++i) {
            if (sameValue(field, before, after, i))
                continue;
            changes.push_back({&field, i, ChangeOf::Field, elementKey(field, i),
                               std::string(field.label(i)), fieldText(field, before, i),
                               fieldText(field, after, i)});
        }
    }
    if (before.Sections.editable() && after.Sections.editable())
        sectionChanges(before.Sections, after.Sections, changes);
    return changes;
}

CharacterRecord withChangeTakenBack(const CharacterRecord& edited, const CharacterRecord& original,
                                    const FieldChange& change) {
    CharacterRecord result = edited;
    CreatureSections& sections = result.Sections;
    switch (change.of) {
    case ChangeOf::Field:
        break;
    case ChangeOf::Name:
        result.Name = original.Name;
        return result;
    case ChangeOf::Proficiency:
        sections.setProficiency(change.index, original.Sections.proficiency(change.index));
        return result;
    case ChangeOf::ItemSlot: {
        const SectionEntry* was = itemIn(original.Sections, change.index);
        if (was == nullptr) {
            sections.removeItem(change.index);
        } else {
            if (sections.itemInSlot(change.index) < 0)
                sections.addItem(change.index, was->code());
            sections.items[static_cast<std::size_t>(sections.itemInSlot(change.index))] = *was;
        }
        return result;
    }
    case ChangeOf::KnownSpell:
        if (change.index >= 0) { // added: removed again
            sections.removeKnownSpell(static_cast<std::size_t>(change.index));
        } else if (const auto found = std::ranges::find_if(
                       original.Sections.knownSpells,
                       [&](const SectionEntry& e) { return spellText(e) == change.before; });
                   found != original.Sections.knownSpells.end()) {
            sections.addKnownSpell(found->code(),
                                   static_cast<SpellType>(found->number(entry::SpellType, 2)),
                                   static_cast<int>(found->number(entry::SpellLevel, 2)) + 1);
        }
        return result;
    }
    if (change.field->isText()) {
        result.*change.field->text = original.*change.field->text;
        if (change.field->writtenText != nullptr)
            result.*change.field->writtenText = original.*change.field->writtenText;
    } else {
        setFieldValue(*change.field, result, change.index,
                      fieldValue(*change.field, original, change.index));
    }
    return result;
}

} // namespace tavrin
