// The class rules: which controls the chosen class has.

#include "editor/coded_lists.h"
#include "editor/section_panel.h"
#include "shell/frm_main.h"
#include "tables/class_rules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {

// Reads the chosen class once and derives each dependent control from that one position, so the
// controls cannot disagree about the class.
void FrmMain::applyClassRules() {
    const std::optional<int> position = chosenEntry(*cboClass);

    const bool ranger = hasRacialEnemy(position);
    // Hiding the list is not enough: the record's own value is cleared too, or a former ranger
    // would keep a racial enemy.
    if (!ranger)
        record_.RacialEnemy = 0;
    cboRacialEnemy->setVisible(ranger);
    lblRacialEnemy->setVisible(ranger);

    if (!hasThievingSkills(position)) {
        for (QLineEdit* box : txtThief)
            box->setText(QStringLiteral("0"));
    }
    fraSection[5]->setEnabled(hasThievingSkills(position));

    const bool fallible = canFall(position);
    cboRep->setVisible(fallible);
    lblAttributes[26]->setVisible(fallible);
    // Every run sets the list again from the record's reputation, replacing an entry picked
    // earlier.
    if (fallible)
        cboRep->setCurrentIndex(fallenWhenClassChosen(record_.Reputation) ? 1 : 0);

    const bool mage = hasSpecialty(position);
    if (!mage)
        cboSpecialty->setCurrentIndex(0); // "Non-Specialized"
    cboSpecialty->setVisible(mage);
    lblAttributes[27]->setVisible(mage);
}

} // namespace tavrin
