#include "tables/field_changes.h"

#include "tables/field_text.h"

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

} // namespace

std::vector<FieldChange> fieldChanges(const CharacterRecord& before, const CharacterRecord& after,
                                      ChangeScope scope) {
    std::vector<FieldChange> changes;
    if (before.Name != after.Name)
        changes.push_back({nullptr, 0, "Name", "Name", before.Name, after.Name});
    for (const FieldInfo& field : fieldMap()) {
        if (scope == ChangeScope::Shown && field.shown == FieldShown::NotShown)
            continue;
        for (int i = 0; i < field.count; ++i) {
            if (sameValue(field, before, after, i))
                continue;
            changes.push_back({&field, i, elementKey(field, i), std::string(field.label(i)),
                               fieldText(field, before, i), fieldText(field, after, i)});
        }
    }
    return changes;
}

CharacterRecord withChangeTakenBack(const CharacterRecord& edited, const CharacterRecord& original,
                                    const FieldChange& change) {
    CharacterRecord result = edited;
    if (change.field == nullptr) {
        result.Name = original.Name;
    } else if (change.field->isText()) {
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
