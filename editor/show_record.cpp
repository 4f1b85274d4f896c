// ShowRecord: the record onto the form.

#include "editor/coded_lists.h"
#include "editor/field_rules.h"
#include "editor/number_text.h"
#include "editor/portraits_panel.h"
#include "editor/section_panel.h"
#include "shell/frm_main.h"
#include "tables/class_rules.h"
#include "tables/ui/frm_state.h"
#include "tables/ui/inventory_panel.h"
#include "widgets/image_button.h"
#include "widgets/qt_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {
namespace {

// The overload for int takes byte-wide fields by promotion, so a stored 65 is shown as "65" and
// not as the letter "A".
template <class Number> void showNumber(QLineEdit& box, Number value) {
    box.setText(QString::number(value));
}

} // namespace

void FrmMain::ShowRecord(bool FreshRead) {
    CharacterRecord& r = record_;
    inventory_->showInventory(r, itemCodes_);

    // Each button is a pair of images, so showing one goes with hiding its twin.
    imgResetBut->show();
    imgSaveBut->show();
    imgResetDis->hide();
    imgSaveDis->hide();
    txtName->setEnabled(true);
    cboSection->setEnabled(true);

    txtName->setText(toQString(cutAtZero(r.Name)));

    showNumber(*txtAttributes[0], r.Strength);
    // Only a Strength of exactly 18 brings up the bonus box; 17 or 19 skip this block.
    if (r.Strength == 18) {
        lblAttributes[1]->show();
        txtAttributes[1]->show();
        showNumber(*txtAttributes[1], r.StrengthBonus);
    }
    showNumber(*txtAttributes[2], r.Intelligence);
    showNumber(*txtAttributes[3], r.Wisdom);
    showNumber(*txtAttributes[4], r.Dexterity);
    showNumber(*txtAttributes[5], r.Constitution);
    showNumber(*txtAttributes[6], r.Charisma);

    txtAnimate->setText(QString::fromStdString(animationText(r.AnimationId)));
    frmState->showFlags(r.StateFlags);
    showStateSummary(*lblState, r.StateFlags);

    showCode(*cboEA, CodedList::EnemyAlly, r.EnemyAlly);
    showCode(*cboClass, CodedList::Class, r.ClassCode);
    // A class code without an entry leaves the index at -1, and the rules are skipped. The fields
    // below are written after the rules have run, so there the record's values have the last word.
    if (cboClass->currentIndex() >= 0)
        applyClassRules(); // choosing an entry, in code as by the user, runs the class rules
    showCode(*cboSex, CodedList::Gender, r.Gender);

    showNumber(*txtAttributes[9], r.ArmorClass);
    showNumber(*txtAttributes[10], r.Thac0);
    // Attacks is itself the list position, with no code looked up: 0 selects the first entry.
    cboAttacks->setCurrentIndex(r.Attacks); // the reader refuses a value without an entry
    showNumber(*txtAttributes[11], r.Lore);

    // Levels start at box 14 and resistances at 17, which leaves room for three levels; a fourth
    // would be overwritten by the first resistance.
    for (std::size_t i = 0; i < r.Levels.size(); ++i)
        showNumber(*txtAttributes[14 + i], r.Levels[i]);
    for (std::size_t i = 0; i < r.Resistances.size(); ++i)
        showNumber(*txtAttributes[17 + i], r.Resistances[i]);

    showNumber(*txtAttributes[7], r.CurrentHp);
    showNumber(*txtAttributes[8], r.MaxHp);
    showNumber(*txtExpWorth, r.XpWorth);
    showNumber(*txtAttributes[12], r.Experience);
    showNumber(*txtAttributes[13], r.Gold);

    showCode(*cboRace, CodedList::Race, r.Race);
    showCode(*cboAlignment, CodedList::Alignment, r.Alignment);

    // The record's arrays set the number of passes here and in the next two loops, so each control
    // array needs at least as many elements.
    for (std::size_t i = 0; i < r.SavingThrows.size(); ++i)
        showNumber(*txtSavThrows[i], r.SavingThrows[i]);
    for (std::size_t i = 0; i < r.Proficiencies.size(); ++i)
        showCode(*cboWeaponProficiencies[i], CodedList::Proficiency, r.Proficiencies[i]);
    for (std::size_t i = 0; i < r.ThiefSkills.size(); ++i)
        showNumber(*txtThief[i], r.ThiefSkills[i]);

    IsSaved = false;

    // The class-dependent controls by the entry now shown; a class shown as a number has none.
    const std::optional<int> classPosition = chosenEntry(*cboClass);
    fraSection[5]->setEnabled(hasThievingSkills(classPosition));
    if (canFall(classPosition)) {
        cboRep->show();
        lblAttributes[26]->setEnabled(true);
        // The list tells only fallen (1) from not fallen (0), not the Reputation number behind it.
        cboRep->setCurrentIndex(fallenWhenShown(r.Reputation) ? 1 : 0);
    } else {
        cboRep->hide();
    }
    if (hasSpecialty(classPosition)) {
        cboSpecialty->show();
        lblAttributes[27]->setEnabled(true);
    } else {
        cboSpecialty->hide();
    }

    showCode(*cboRacialEnemy, CodedList::RacialEnemy, r.RacialEnemy);
    // Done for every class, even with the list hidden. A code found at position 3 selects entry 3
    // and clears any code kept from an earlier record; an unlisted code shows entry 0 and is kept
    // aside, since the index alone could not give it back.
    const std::optional<int> school = entryForCode(CodedList::Specialty, r.Specialty);
    cboSpecialty->setCurrentIndex(school.value_or(0));
    if (school)
        unlistedSpecialty_.reset();
    else
        unlistedSpecialty_ = r.Specialty; // a kit: "Non-Specialized" keeps it

    // FreshRead matters only to the portraits; the fields above are filled the same way for either
    // value.
    portraits_->showPortraits(r, FreshRead, GameDirectory, isCharacterFilePath(CurrentFile));
}

} // namespace tavrin
