// The one table between the record and the form, and the two directions it is walked in.

#include "editor/coded_lists.h"
#include "editor/edit_history.h"
#include "editor/number_text.h"
#include "editor/portraits_panel.h"
#include "editor/record_form.h"
#include "editor/section_panel.h"
#include "model/field_map.h"
#include "model/shown_text.h"
#include "model/text_codec.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "tables/class_rules.h"
#include "tables/field_text.h"
#include "tables/ui/bg2_proficiencies_panel.h"
#include "tables/ui/frm_state.h"
#include "tables/ui/inventory_panel.h"
#include "tables/ui/spells_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {
namespace {

// The first letter of the text that Windows-1252 cannot hold; empty when it holds them all.
std::string letterOutsideWindows1252(const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        const std::string letter = QString::fromUcs4(&codePoint, 1).toStdString();
        if (!fitsWindows1252(letter))
            return letter;
    }
    return {};
}

// The box's text as a value the field can hold, or nullopt.
std::optional<std::int64_t> numberIn(const FieldInfo& field, const QString& text) {
    return wholeNumberIn(text.toStdString(), field.minimum(), field.maximum());
}

} // namespace

// In UTF-8 a character's name may take more bytes than its field holds; the classic game's
// names are cut to their letters as they are typed.
std::optional<std::string> RecordForm::nameRefusal(const std::string& name) const {
    if (!characterFile_ || encoding_ != TextEncoding::Utf8)
        return std::nullopt;
    return textFieldRefusal(name, kCharacterNameWidth, encoding_);
}

// One row per element of the table of fields that has a control; a few fields have rules of
// their own beside the table's.
std::vector<RecordForm::FieldRow> RecordForm::fieldRows() {
    std::vector<FieldRow> rows;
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

    for (const FieldInfo& field : fieldMap()) {
        for (int i = 0; i < static_cast<int>(field.elements.size()); ++i) {
            const FieldElement& element = *field.element(i);
            if (element.control.empty() || field.name == "Specialty")
                continue; // the portraits panel and the specialty list take their own
            QWidget* control = window_.findChild<QWidget*>(toQString(element.control));
            if (control != nullptr)
                rows.push_back(rowFor(field, i, control));
            else
                rows.push_back(pendingRow(field, i));
        }
    }
    return rows;
}

// A section not built yet keeps the values last shown; its boxes show them once it is built.
RecordForm::FieldRow RecordForm::pendingRow(const FieldInfo& field, int i) {
    const FieldInfo* f = &field;
    const bool list = field.shown == FieldShown::Position || field.shown == FieldShown::List;
    if (field.name == "StrengthBonus")
        // As its box would: the bonus counts only beside a strength of 18.
        return {nullptr,
                [](const CharacterRecord&) {},
                [this](CharacterRecord& r) {
                    r.StrengthBonus = shown_.Strength == 18 ? shown_.StrengthBonus : 0;
                    return true;
                },
                true,
                1,
                f,
                i};
    return {nullptr,
            [](const CharacterRecord&) {},
            [this, f, i](CharacterRecord& r) {
                setFieldValue(*f, r, i, fieldValue(*f, shown_, i));
                return true;
            },
            true,
            list ? 2 : 1,
            f,
            i};
}

std::int64_t RecordForm::pendingValue(const FieldRow& row) const {
    if (row.field->name == "StrengthBonus")
        return shown_.Strength == 18 ? shown_.StrengthBonus : 0;
    return fieldValue(*row.field, shown_, row.index);
}

int RecordForm::specialtyShown() const {
    return cboSpecialty != nullptr
               ? cboSpecialty->currentIndex()
               : entryForCode(CodedList::Specialty, shown_.Specialty).value_or(0);
}

RecordForm::FieldRow RecordForm::rowFor(const FieldInfo& field, int i, QWidget* control) {
    const FieldInfo* f = &field;
    auto* box = qobject_cast<QLineEdit*>(control);
    auto* list = qobject_cast<QComboBox*>(control);
    if (field.name == "StrengthBonus")
        // The exceptional strength counts only beside a strength of 18; hidden, it holds "0",
        // so the bonus of an earlier record never shows again.
        return {box,
                [this, box](const CharacterRecord& r) {
                    const bool shown = r.Strength == 18;
                    showExceptionalStrength(shown);
                    box->setText(shown ? QString::number(r.StrengthBonus) : QStringLiteral("0"));
                },
                [this, box, f](CharacterRecord& r) {
                    if (!holds18(txtAttributes[attribute::Strength]->text().toStdString())) {
                        r.StrengthBonus = 0;
                        return true;
                    }
                    const auto value = numberIn(*f, box->text());
                    if (value)
                        r.StrengthBonus = static_cast<std::uint8_t>(*value);
                    return value.has_value();
                }};
    switch (field.shown) {
    case FieldShown::Number:
        return {box,
                [box, f, i](const CharacterRecord& r) {
                    box->setText(QString::number(fieldValue(*f, r, i)));
                },
                [box, f, i](CharacterRecord& r) {
                    const auto value = numberIn(*f, box->text());
                    if (value)
                        setFieldValue(*f, r, i, *value);
                    return value.has_value();
                }};
    case FieldShown::Hexadecimal:
        return {box,
                [box](const CharacterRecord& r) {
                    box->setText(toQString(animationText(r.AnimationId)));
                },
                [box](CharacterRecord& r) {
                    const auto value = animationFromText(box->text().toStdString());
                    if (value)
                        r.AnimationId = *value;
                    return value.has_value();
                }};
    case FieldShown::Flags:
        return {control,
                [this](const CharacterRecord& r) {
                    frmState->showFlags(r.StateFlags);
                    if (lblState != nullptr)
                        showStateSummary(*lblState, r.StateFlags);
                },
                [this](CharacterRecord& r) {
                    r.StateFlags = frmState->capturedFlags();
                    return true;
                }};
    case FieldShown::Position: // the reader refuses a number of attacks without an entry
        return {list,
                [list, f, i](const CharacterRecord& r) {
                    list->setCurrentIndex(static_cast<int>(fieldValue(*f, r, i)));
                },
                [list, f, i](CharacterRecord& r) {
                    setFieldValue(*f, r, i, list->currentIndex());
                    return true;
                }};
    case FieldShown::List:
        break;
    case FieldShown::Text:
    case FieldShown::NotShown:
        Q_ASSERT(false);
        break;
    }
    const CodedList coded = field.list;
    const auto show = [list, f, i, coded](const CharacterRecord& r) {
        showCode(*list, coded, static_cast<int>(fieldValue(*f, r, i)));
    };
    if (coded == CodedList::Proficiency)
        // The number shown is the code, whether or not an entry is chosen.
        return {list, show, [list, f, i](CharacterRecord& r) {
                    const auto value = numberIn(*f, list->currentText());
                    if (value)
                        setFieldValue(*f, r, i, *value);
                    return value.has_value();
                }};
    return {list, show, [list, f, i, coded](CharacterRecord& r) {
                const std::optional<int> code = codeOf(*list, coded);
                const bool fits = code && *code >= f->minimum() && *code <= f->maximum();
                if (fits)
                    setFieldValue(*f, r, i, *code);
                return fits;
            }};
}

void RecordForm::useGame(const GameFiles& files, const CreatureSections& sections) {
    if (!game_ || !game_->isFor(files.resources, files)) {
        game_ = std::make_unique<GameItems>(files.resources, files);
        gameNames_ = std::make_unique<GameCodeNames>(*game_, codeNames_);
    }
    // One pass through the string table for the whole inventory and spell book.
    std::vector<std::string> items;
    for (const SectionEntry& item : sections.items)
        items.push_back(item.code());
    game_->prepare(GameKind::Item, items);
    std::vector<std::string> spells;
    for (const SectionEntry& spell : sections.knownSpells)
        spells.push_back(spell.code());
    game_->prepare(GameKind::Spell, spells);
    inventory_->setCodeNames(gameNames_.get());
}

void RecordForm::ShowRecord(CharacterRecord& record, bool FreshRead, const GameFiles& files) {
    buildSection(section::Inventory);
    record_ = &record;
    files_ = files;
    useGame(files, record.Sections);
    showOnForm(record, FreshRead);
    history_->restart();
}

void RecordForm::showValues(const CharacterRecord& values) {
    CharacterRecord shown = values;
    showOnForm(shown, false);
}

std::optional<CharacterRecord> RecordForm::currentValues() const {
    std::expected<CharacterRecord, Refusal> captured = CaptureRecord();
    if (!captured)
        return std::nullopt;
    return std::move(*captured);
}

void RecordForm::showOnForm(CharacterRecord& record, bool FreshRead) {
    open_ = true;
    shown_ = record;
    inventory_->showInventory(record, codeTables_.items);
    txtName->setEnabled(true);
    cboSection->setEnabled(true);
    for (const FieldRow& row : rows_)
        row.show(record);
    // Showing a record changes none of its values: the class rules that do run on a choice.
    showClassControls(record);

    const std::optional<int> school = entryForCode(CodedList::Specialty, record.Specialty);
    if (cboSpecialty != nullptr)
        cboSpecialty->setCurrentIndex(school.value_or(0));
    if (school)
        unlistedSpecialty_.reset();
    else
        unlistedSpecialty_ = record.Specialty; // a kit: "Non-Specialized" keeps it

    portraits_->showPortraits(record, FreshRead, files_, characterFile_);
    shown_ = record; // with the portrait names as a fresh read fixes them

    sections_ = record.Sections;
    inventory_->editSections(sections_);
    if (bg2Proficiencies_ != nullptr)
        bg2Proficiencies_->showProficiencies(sections_, record.ClassCode,
                                             encoding_ == TextEncoding::Utf8);
    if (spells_ != nullptr)
        spells_->showSpells(sections_, *gameNames_);
    acceptShownTexts();
}

// The class-dependent controls by the entry now shown; a class shown as a number has none.
void RecordForm::showClassControls(const CharacterRecord& record) {
    if (cboClass == nullptr) {
        // Its list not built yet: the entry it will show for the class code.
        fraSection[section::Thieving]->setEnabled(
            hasThievingSkills(entryForCode(CodedList::Class, record.ClassCode)));
        return;
    }
    const std::optional<int> classPosition = chosenEntry(*cboClass);
    // A class shown as a number leaves the racial enemy as it was shown.
    if (classPosition) {
        const bool ranger = hasRacialEnemy(classPosition);
        cboRacialEnemy->setVisible(ranger);
        lblRacialEnemy->setVisible(ranger);
    }
    fraSection[section::Thieving]->setEnabled(hasThievingSkills(classPosition));
    const bool fallible = canFall(classPosition);
    cboRep->setVisible(fallible);
    lblAttributes[attributeLabel::Fallen]->setVisible(fallible);
    lblAttributes[attributeLabel::Fallen]->setEnabled(true);
    if (fallible)
        cboRep->setCurrentIndex(fallenWhenShown(record.Reputation) ? 1 : 0);
    const bool mage = hasSpecialty(classPosition);
    cboSpecialty->setVisible(mage);
    lblAttributes[attributeLabel::Specialty]->setVisible(mage);
    lblAttributes[attributeLabel::Specialty]->setEnabled(true);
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
    const int school = specialtyShown();
    r.Specialty = school == 0 && unlistedSpecialty_
                      ? *unlistedSpecialty_
                      : static_cast<std::int16_t>(codeForEntry(CodedList::Specialty, school));
    portraits_->capturePortraits(r);
    if (inventory_ != nullptr) // built with the first record shown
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

} // namespace tavrin
