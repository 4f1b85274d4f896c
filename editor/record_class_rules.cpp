// The class rules: which controls the chosen class has.

#include "editor/coded_lists.h"
#include "editor/record_form.h"
#include "editor/section_panel.h"
#include "model/field_map.h"
#include "tables/class_rules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <string>

namespace tavrin {

void RecordForm::applyClassRules() {
    const std::optional<int> position = chosenEntry(*cboClass);

    // The racial enemy stays in the record: the save clears it when a ranger becomes another
    // class, and keeps it otherwise.
    const bool ranger = hasRacialEnemy(position);
    cboRacialEnemy->setVisible(ranger);
    lblRacialEnemy->setVisible(ranger);

    if (!hasThievingSkills(position)) {
        if (built(section::Thieving)) {
            for (QLineEdit* box : txtThief)
                acceptText(*box, QStringLiteral("0"));
        } else {
            // Not built yet: the skills its boxes will show.
            for (std::size_t i = 0; i < txtThief.size(); ++i)
                if (const auto at = fieldOfControl("txtThief_" + std::to_string(i)))
                    setFieldValue(*at->field, shown_, at->index, 0);
        }
    }
    fraSection[section::Thieving]->setEnabled(hasThievingSkills(position));

    const bool fallible = canFall(position);
    cboRep->setVisible(fallible);
    lblAttributes[attributeLabel::Fallen]->setVisible(fallible);
    if (fallible)
        cboRep->setCurrentIndex(
            record_ != nullptr && fallenWhenClassChosen(record_->Reputation) ? 1 : 0);

    const bool mage = hasSpecialty(position);
    if (!mage)
        cboSpecialty->setCurrentIndex(0); // "Non-Specialized"
    cboSpecialty->setVisible(mage);
    lblAttributes[attributeLabel::Specialty]->setVisible(mage);
}

} // namespace tavrin
