// The one table between the record and the form, and the two directions it is walked in.

#include "editor/coded_lists.h"
#include "editor/number_text.h"
#include "editor/portraits_panel.h"
#include "editor/record_form.h"
#include "editor/section_panel.h"
#include "model/shown_text.h"
#include "model/text_codec.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "tables/class_rules.h"
#include "tables/ui/bg2_proficiencies_panel.h"
#include "tables/ui/frm_state.h"
#include "tables/ui/inventory_panel.h"
#include "tables/ui/spells_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <type_traits>

namespace tavrin {
namespace {

// A field of the record, reached the same way for showing and for taking back.
template <class Field> auto member(Field CharacterRecord::*field) {
    return [field](auto& record) -> auto& {
        return record.*field;
    };
}
template <class Array> auto element(Array CharacterRecord::*field, std::size_t index) {
    return [ field, index ](auto& record) -> auto& {
        return (record.*field)[index];
    };
}

// The conversion of a box's text for a field of this type.
template <class Field> std::optional<Field> numberFrom(std::string_view text) {
    if constexpr (std::is_same_v<Field, std::uint8_t>)
        return textAsByte(text);
    else if constexpr (std::is_same_v<Field, std::int16_t>)
        return textAsInt16(text);
    else
        return textAsInt32(text);
}

template <class Field> bool takeInto(Field& field, std::optional<Field> value) {
    if (value)
        field = *value;
    return value.has_value();
}

// A number in a box.
template <class Get> auto showNumber(QLineEdit& box, Get field) {
    return [&box, field](const CharacterRecord& r) { box.setText(QString::number(field(r))); };
}
template <class Get> auto takeNumber(const QLineEdit& box, Get field) {
    return [&box, field](CharacterRecord& r) {
        auto& target = field(r);
        return takeInto(
            target, numberFrom<std::remove_cvref_t<decltype(target)>>(box.text().toStdString()));
    };
}

// A code in a list of entries: its entry, or its number in the text.
template <class Get> auto showListCode(QComboBox& box, CodedList list, Get field) {
    return [&box, list, field](const CharacterRecord& r) { showCode(box, list, field(r)); };
}
template <class Get> auto takeListCode(const QComboBox& box, CodedList list, Get field) {
    return [&box, list, field](CharacterRecord& r) {
        const std::optional<int> code = codeOf(box, list);
        if (code)
            field(r) = static_cast<std::uint8_t>(*code);
        return code.has_value();
    };
}

// The first letter of the text that Windows-1252 cannot hold; empty when it holds them all.
std::string letterOutsideWindows1252(const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        const std::string letter = QString::fromUcs4(&codePoint, 1).toStdString();
        if (!fitsWindows1252(letter))
            return letter;
    }
    return {};
}

} // namespace

// In UTF-8 a character's name may take more bytes than its field holds; the classic game's
// names are cut to their letters as they are typed.
std::optional<std::string> RecordForm::nameRefusal(const std::string& name) const {
    if (!characterFile_ || encoding_ != TextEncoding::Utf8)
        return std::nullopt;
    return textFieldRefusal(name, kCharacterNameLimit, encoding_);
}

std::vector<RecordForm::FieldRow> RecordForm::fieldRows() {
    static_assert(std::tuple_size_v<decltype(CharacterRecord::SavingThrows)> ==
                  std::tuple_size_v<decltype(txtSavThrows)>);
    static_assert(std::tuple_size_v<decltype(CharacterRecord::Proficiencies)> ==
                  std::tuple_size_v<decltype(cboWeaponProficiencies)>);
    static_assert(std::tuple_size_v<decltype(CharacterRecord::ThiefSkills)> ==
                  std::tuple_size_v<decltype(txtThief)>);

    std::vector<FieldRow> rows;
    const auto numberIn = [&](QLineEdit& box, auto field) {
        rows.push_back({&box, showNumber(box, field), takeNumber(box, field)});
    };
    const auto number = [&](int index, auto field) {
        numberIn(*txtAttributes[static_cast<std::size_t>(index)], field);
    };
    const auto coded = [&](QComboBox& box, CodedList list, auto field) {
        rows.push_back({&box, showListCode(box, list, field), takeListCode(box, list, field)});
    };

    rows.push_back(
        {txtName,
         [this](const CharacterRecord& r) { txtName->setText(toQString(cutAtZero(r.Name))); },
         // A letter the file cannot hold would be saved as "?", a name longer than its field
         // in UTF-8 would be cut: refused instead.
         [this](CharacterRecord& r) {
             const std::string typed = txtName->text().toStdString();
             const std::string name(trimSpaces(typed));
             if (!fitsEncoding(name, encoding_) || nameRefusal(name))
                 return false;
             r.PreviousName = r.Name;
             r.Name = name;
             return true;
         }});
    number(attribute::Strength, member(&CharacterRecord::Strength));
    // The exceptional strength counts only beside a strength of 18.
    QLineEdit& bonus = *txtAttributes[attribute::StrengthBonus];
    rows.push_back(
        {&bonus,
         // Hidden, it holds "0": the bonus of an earlier record never shows again.
         [this, &bonus](const CharacterRecord& r) {
             const bool shown = r.Strength == 18;
             showExceptionalStrength(shown);
             bonus.setText(shown ? QString::number(r.StrengthBonus) : QStringLiteral("0"));
         },
         [this, &bonus](CharacterRecord& r) {
             if (holds18(txtAttributes[attribute::Strength]->text().toStdString()))
                 return takeInto(r.StrengthBonus, textAsByte(bonus.text().toStdString()));
             r.StrengthBonus = 0;
             return true;
         }});
    number(attribute::Intelligence, member(&CharacterRecord::Intelligence));
    number(attribute::Wisdom, member(&CharacterRecord::Wisdom));
    number(attribute::Dexterity, member(&CharacterRecord::Dexterity));
    number(attribute::Constitution, member(&CharacterRecord::Constitution));
    number(attribute::Charisma, member(&CharacterRecord::Charisma));

    rows.push_back({txtAnimate,
                    [this](const CharacterRecord& r) {
                        txtAnimate->setText(QString::fromStdString(animationText(r.AnimationId)));
                    },
                    [this](CharacterRecord& r) {
                        return takeInto(r.AnimationId,
                                        animationFromText(txtAnimate->text().toStdString()));
                    }});
    rows.push_back({cmdState,
                    [this](const CharacterRecord& r) {
                        frmState->showFlags(r.StateFlags);
                        showStateSummary(*lblState, r.StateFlags);
                    },
                    [this](CharacterRecord& r) {
                        r.StateFlags = frmState->capturedFlags();
                        return true;
                    }});

    coded(*cboEA, CodedList::EnemyAlly, member(&CharacterRecord::EnemyAlly));
    rows.push_back(
        {cboClass,
         [this](const CharacterRecord& r) {
             showCode(*cboClass, CodedList::Class, r.ClassCode);
             // Choosing an entry, in code as by the user, runs the class rules.
             if (cboClass->currentIndex() >= 0)
                 applyClassRules();
         },
         takeListCode(*cboClass, CodedList::Class, member(&CharacterRecord::ClassCode))});
    coded(*cboSex, CodedList::Gender, member(&CharacterRecord::Gender));

    number(attribute::ArmorClass, member(&CharacterRecord::ArmorClass));
    number(attribute::Thac0, member(&CharacterRecord::Thac0));
    // The reader refuses a number of attacks without an entry.
    rows.push_back({cboAttacks,
                    [this](const CharacterRecord& r) { cboAttacks->setCurrentIndex(r.Attacks); },
                    [this](CharacterRecord& r) {
                        r.Attacks = static_cast<std::uint8_t>(cboAttacks->currentIndex());
                        return true;
                    }});
    number(attribute::Lore, member(&CharacterRecord::Lore));
    for (std::size_t i = 0; i < std::tuple_size_v<decltype(CharacterRecord::Levels)>; ++i)
        number(attribute::FirstLevel + static_cast<int>(i), element(&CharacterRecord::Levels, i));
    for (std::size_t i = 0; i < std::tuple_size_v<decltype(CharacterRecord::Resistances)>; ++i)
        number(attribute::FirstResistance + static_cast<int>(i),
               element(&CharacterRecord::Resistances, i));

    number(attribute::CurrentHp, member(&CharacterRecord::CurrentHp));
    number(attribute::MaxHp, member(&CharacterRecord::MaxHp));
    numberIn(*txtExpWorth, member(&CharacterRecord::XpWorth));
    number(attribute::Experience, member(&CharacterRecord::Experience));
    number(attribute::Gold, member(&CharacterRecord::Gold));

    coded(*cboRace, CodedList::Race, member(&CharacterRecord::Race));
    coded(*cboAlignment, CodedList::Alignment, member(&CharacterRecord::Alignment));
    coded(*cboRacialEnemy, CodedList::RacialEnemy, member(&CharacterRecord::RacialEnemy));

    for (std::size_t i = 0; i < txtSavThrows.size(); ++i)
        numberIn(*txtSavThrows[i], element(&CharacterRecord::SavingThrows, i));
    for (std::size_t i = 0; i < cboWeaponProficiencies.size(); ++i) {
        QComboBox& list = *cboWeaponProficiencies[i];
        const auto field = element(&CharacterRecord::Proficiencies, i);
        rows.push_back({&list, showListCode(list, CodedList::Proficiency, field),
                        [&list, field](CharacterRecord& r) {
                            return takeInto(field(r), textAsByte(list.currentText().toStdString()));
                        }});
    }
    for (std::size_t i = 0; i < txtThief.size(); ++i)
        numberIn(*txtThief[i], element(&CharacterRecord::ThiefSkills, i));
    return rows;
}

void RecordForm::ShowRecord(CharacterRecord& record, bool FreshRead, const GameFiles& files) {
    record_ = &record;
    inventory_->showInventory(record, codeTables_.items);
    txtName->setEnabled(true);
    cboSection->setEnabled(true);
    for (const FieldRow& row : rows_)
        row.show(record);
    showClassControls(record);

    const std::optional<int> school = entryForCode(CodedList::Specialty, record.Specialty);
    cboSpecialty->setCurrentIndex(school.value_or(0));
    if (school)
        unlistedSpecialty_.reset();
    else
        unlistedSpecialty_ = record.Specialty; // a kit: "Non-Specialized" keeps it

    portraits_->showPortraits(record, FreshRead, files, characterFile_);

    sections_ = record.Sections;
    inventory_->editSections(sections_);
    bg2Proficiencies_->showProficiencies(sections_, record.ClassCode,
                                         encoding_ == TextEncoding::Utf8);
    spells_->showSpells(sections_, codeNames_);
}

// The class-dependent controls by the entry now shown; a class shown as a number has none.
void RecordForm::showClassControls(const CharacterRecord& record) {
    const std::optional<int> classPosition = chosenEntry(*cboClass);
    fraSection[section::Thieving]->setEnabled(hasThievingSkills(classPosition));
    if (canFall(classPosition)) {
        cboRep->show();
        lblAttributes[attributeLabel::Fallen]->setEnabled(true);
        cboRep->setCurrentIndex(fallenWhenShown(record.Reputation) ? 1 : 0);
    } else {
        cboRep->hide();
    }
    if (hasSpecialty(classPosition)) {
        cboSpecialty->show();
        lblAttributes[attributeLabel::Specialty]->setEnabled(true);
    } else {
        cboSpecialty->hide();
    }
}

std::expected<CharacterRecord, RecordForm::Refusal> RecordForm::CaptureRecord() const {
    CharacterRecord r = record_ != nullptr ? *record_ : CharacterRecord{};
    // Taken until a text cannot be converted; the failure names that box.
    for (const FieldRow& row : rows_) {
        if (row.take(r))
            continue;
        const auto* list = qobject_cast<const QComboBox*>(row.control);
        const QString text = list != nullptr ? list->currentText()
                                             : static_cast<const QLineEdit*>(row.control)->text();
        CaptureFailure failure{withoutColon(captions_.value(row.control)->text().toStdString()),
                               text.toStdString(),
                               {},
                               {}};
        if (encoding_ == TextEncoding::Windows1252)
            failure.letter = letterOutsideWindows1252(text);
        if (row.control == txtName)
            failure.reason = nameRefusal(std::string(trimSpaces(failure.text))).value_or("");
        return std::unexpected(Refusal{std::move(failure), row.control});
    }
    const int school = cboSpecialty->currentIndex();
    r.Specialty = school == 0 && unlistedSpecialty_
                      ? *unlistedSpecialty_
                      : static_cast<std::int16_t>(codeForEntry(CodedList::Specialty, school));
    portraits_->capturePortraits(r);
    inventory_->captureInventory(r);
    r.Sections = sections_;
    return r;
}

std::optional<CharacterRecord> RecordForm::captureForSave() {
    std::expected<CharacterRecord, Refusal> captured = CaptureRecord();
    if (captured)
        return std::move(*captured);
    ui_.message(toQString(notSavableText(captured.error().failure)),
                toQString(kValueNotValidTitle));
    QWidget& refused = *captured.error().control;
    for (std::size_t i = 0; i < fraSection.size(); ++i)
        if (fraSection[i]->isAncestorOf(&refused))
            cboSection->setCurrentIndex(section::positionOf(static_cast<int>(i)));
    refused.setFocus();
    if (auto* list = qobject_cast<QComboBox*>(&refused); list != nullptr && list->lineEdit())
        list->lineEdit()->selectAll();
    else if (auto* box = qobject_cast<QLineEdit*>(&refused))
        box->selectAll();
    return std::nullopt;
}

SaveFacts RecordForm::saveFacts() const {
    return saveFactsFor(chosenEntry(*cboClass), chosenEntry(*cboSex));
}

} // namespace tavrin
