// CaptureRecord: the form's values back into a copy of the record.

#include "editor/coded_lists.h"
#include "editor/number_text.h"
#include "editor/portraits_panel.h"
#include "shell/frm_main.h"
#include "tables/ui/frm_state.h"
#include "tables/ui/inventory_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {
namespace {

// Cuts only the space character, so tabs and inner spaces stay. The second loop stops at first, so
// a text of nothing but spaces gives an empty string and not a negative length.
std::string withoutSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first).toStdString();
}

// Takes the boxes' texts into fields until one of them cannot be converted; from then on
// nothing more is taken and the failure names that box.
class FormReader {
public:
    // Only a reference to the captions is kept, so the map must outlive the reader.
    explicit FormReader(const QHash<const QWidget*, const QLabel*>& captions)
        : captions_(captions) {}

    // convert returns an optional, empty for a text it refuses. The cast narrows to the field's
    // type without a check, so convert must already have kept the value in range. On a failure the
    // field keeps what it had, and the box's label is looked up for the message, so each box
    // passed here needs a caption.
    template <class Field, class Convert>
    void take(const QWidget& box, const QString& text, Field& field, Convert convert) {
        if (failure_)
            return;
        if (const auto value = convert(text.toStdString()))
            field = static_cast<Field>(*value);
        else
            failure_ = CaptureFailure{withoutColon(captions_.value(&box)->text().toStdString()),
                                      text.toStdString()};
    }

    void byte(const QLineEdit& box, std::uint8_t& field) {
        take(box, box.text(), field, textAsByte);
    }
    void int16(const QLineEdit& box, std::int16_t& field) {
        take(box, box.text(), field, textAsInt16);
    }
    void int32(const QLineEdit& box, std::int32_t& field) {
        take(box, box.text(), field, textAsInt32);
    }
    // The converter ignores the text it is given, as codeOf asks the box itself and prefers a
    // chosen entry to the text. The text is still what a failure reports.
    void code(const QComboBox& box, CodedList list, std::uint8_t& field) {
        take(box, box.currentText(), field, [&](const std::string&) { return codeOf(box, list); });
    }

    const std::optional<CaptureFailure>& failure() const { return failure_; }

private:
    const QHash<const QWidget*, const QLabel*>& captions_;
    std::optional<CaptureFailure> failure_;
};

} // namespace

// Fills a copy, so record_ stays as it was when a box is refused, and what has no box keeps its
// stored value. The order of the calls decides which box is named when several are bad: with
// Wisdom and Gold both unreadable, it is Wisdom.
std::expected<CharacterRecord, CaptureFailure> FrmMain::CaptureRecord() const {
    CharacterRecord r = record_;
    FormReader form(captions_);

    // Must come before Name is overwritten: the save compares the two to tell whether a creature
    // was renamed.
    r.PreviousName = r.Name;
    r.Name = withoutSpaces(txtName->text());

    form.byte(*txtAttributes[0], r.Strength);
    // The bonus box is read only when holds18 accepts the Strength text. Otherwise the bonus is 0,
    // and whatever its box holds cannot fail the capture.
    if (holds18(txtAttributes[0]->text().toStdString()))
        form.byte(*txtAttributes[1], r.StrengthBonus);
    else
        r.StrengthBonus = 0;
    form.byte(*txtAttributes[2], r.Intelligence);
    form.byte(*txtAttributes[3], r.Wisdom);
    form.byte(*txtAttributes[4], r.Dexterity);
    form.byte(*txtAttributes[5], r.Constitution);
    form.byte(*txtAttributes[6], r.Charisma);

    form.take(*txtAnimate, txtAnimate->text(), r.AnimationId, animationFromText);
    r.StateFlags = frmState->capturedFlags();

    form.code(*cboEA, CodedList::EnemyAlly, r.EnemyAlly);
    form.code(*cboClass, CodedList::Class, r.ClassCode);
    form.code(*cboSex, CodedList::Gender, r.Gender);

    form.int16(*txtAttributes[9], r.ArmorClass);
    form.byte(*txtAttributes[10], r.Thac0);
    // The position in the list is itself the stored value, the third entry giving 2, so the order
    // of the entries must not change.
    r.Attacks = static_cast<std::uint8_t>(cboAttacks->currentIndex());
    form.byte(*txtAttributes[11], r.Lore);

    // Levels use the boxes from 14 and resistances those from 17, so a fourth level would read the
    // first resistance's box.
    for (std::size_t i = 0; i < r.Levels.size(); ++i)
        form.byte(*txtAttributes[14 + i], r.Levels[i]);
    for (std::size_t i = 0; i < r.Resistances.size(); ++i)
        form.byte(*txtAttributes[17 + i], r.Resistances[i]);

    form.int16(*txtAttributes[7], r.CurrentHp);
    form.int16(*txtAttributes[8], r.MaxHp);
    form.int32(*txtExpWorth, r.XpWorth);
    form.int32(*txtAttributes[12], r.Experience);
    form.int32(*txtAttributes[13], r.Gold);

    form.code(*cboRace, CodedList::Race, r.Race);
    form.code(*cboAlignment, CodedList::Alignment, r.Alignment);

    // The first entry also stands for a stored code that has no entry of its own. While
    // unlistedSpecialty_ holds such a code, it is written back unchanged instead of the first
    // entry's code.
    const int school = cboSpecialty->currentIndex();
    r.Specialty = school == 0 && unlistedSpecialty_
                      ? *unlistedSpecialty_
                      : static_cast<std::int16_t>(codeForEntry(CodedList::Specialty, school));
    form.code(*cboRacialEnemy, CodedList::RacialEnemy, r.RacialEnemy);

    for (std::size_t i = 0; i < r.SavingThrows.size(); ++i)
        form.byte(*txtSavThrows[i], r.SavingThrows[i]);
    for (std::size_t i = 0; i < r.Proficiencies.size(); ++i)
        form.take(*cboWeaponProficiencies[i], cboWeaponProficiencies[i]->currentText(),
                  r.Proficiencies[i], textAsByte);
    for (std::size_t i = 0; i < r.ThiefSkills.size(); ++i)
        form.byte(*txtThief[i], r.ThiefSkills[i]);

    // Asked once, after all the boxes: r may be only partly filled by now and is dropped on a
    // failure. The two panels write into r only after this point.
    if (form.failure())
        return std::unexpected(*form.failure());
    portraits_->capturePortraits(r);
    inventory_->captureInventory(r);
    return r;
}

} // namespace tavrin
