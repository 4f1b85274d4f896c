/*
 * Answers from two code tables held by reference, which must outlive it; a spell is found by
 * scanning for the first code equal without regard to ASCII case.
 */
#include "tables/ui/code_names.h"

#include "model/ascii_case.h"
#include "platform/qt_text.h"
#include "tables/code_tables.h"

namespace tavrin {

QString TableCodeNames::itemName(std::string_view code) const {
    return toQString(FindItemDescription(items_, code));
}

QString TableCodeNames::spellName(std::string_view code) const {
    for (const SpellCode& spell : spells_.records)
        if (equalIgnoringAsciiCase(std::string_view(spell.Code), code))
            return toQString(spell.SpellName);
    return {};
}

} // namespace tavrin
