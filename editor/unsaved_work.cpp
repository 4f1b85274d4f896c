// Whether the form holds work that a save has not stored yet.

#include "editor/changes_panel.h"
#include "editor/edit_history.h"
#include "editor/portraits_panel.h"
#include "editor/record_form.h"
#include "tables/ui/frm_state.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {

// Each row's control as the player sees it, and the controls the rows do not cover: the
// specialty and the two portrait choices.
QStringList RecordForm::shownValues() const {
    QStringList values;
    for (const FieldRow& row : rows_) {
        if (row.pending) {
            // Its section not built yet: the value, as the box or list will take it.
            const QString value = QChar(kPendingMark) + QString::number(pendingValue(row));
            for (int k = 0; k < row.shownCount; ++k)
                values << value;
        } else if (const auto* box = qobject_cast<const QLineEdit*>(row.control))
            values << box->text();
        else if (const auto* list = qobject_cast<const QComboBox*>(row.control))
            values << QString::number(list->currentIndex()) << list->currentText();
        else // the state button: its flags live in frmState's check boxes
            values << QString::number(frmState->capturedFlags());
    }
    values << QString::number(specialtyShown()) << portraits_->chosenSmall()
           << portraits_->chosenLarge();
    // The sections as edited, byte for byte.
    QByteArray sections;
    for (const auto* list : {&sections_.knownSpells, &sections_.memorization, &sections_.memorized,
                             &sections_.items, &sections_.effects}) {
        for (const SectionEntry& entry : *list)
            sections.append(entry.raw.data(), static_cast<qsizetype>(entry.raw.size()));
        sections.append('|');
    }
    sections.append(sections_.slotTable.raw.data(),
                    static_cast<qsizetype>(sections_.slotTable.raw.size()));
    values << QString::fromLatin1(sections.toHex());
    return values;
}

void RecordForm::markShownAsSaved() {
    savedValues_ = shownValues();
    savedRecord_ = currentValues();
    history_->restart();
}

namespace {

// The names the inventory and the Spells section give codes; an item they have no name for
// shows its code.
CodeNaming namingOf(const CodeNames& names) {
    return {[&names](std::string_view code) {
                const QString name = names.itemName(code);
                return name.startsWith(QString::fromUtf8(kNoItemDescription)) ? std::string()
                                                                              : name.toStdString();
            },
            [&names](std::string_view code) { return names.spellName(code).toStdString(); }};
}

} // namespace

std::vector<FieldChange> RecordForm::unsavedChanges() const {
    if (!savedRecord_)
        return {};
    const CodeNaming names =
        namingOf(gameNames_ ? static_cast<const CodeNames&>(*gameNames_) : codeNames_);
    // A box being typed into counts with what it holds, when that can be taken.
    const std::optional<CharacterRecord> now = currentValues();
    if (now)
        return fieldChanges(*savedRecord_, *now, ChangeScope::Shown, names);
    const std::optional<CharacterRecord>& last = history_->current();
    return last ? fieldChanges(*savedRecord_, *last, ChangeScope::Shown, names)
                : std::vector<FieldChange>{};
}

void RecordForm::showChanges() {
    if (changes_ != nullptr) // otherwise listed once the section is first shown
        changes_->showChanges(unsavedChanges());
}

// The one value as it was last opened or saved, the rest as the form shows it: a step too.
void RecordForm::takeBack(const FieldChange& change) {
    const std::optional<CharacterRecord>& now = history_->current();
    if (!savedRecord_ || !now)
        return;
    history_->apply(withChangeTakenBack(*now, *savedRecord_, change),
                    QStringLiteral("Undo %1").arg(QString::fromStdString(change.label)));
}

bool RecordForm::hasUnsavedWork() const {
    return savedValues_ && shownValues() != *savedValues_;
}

} // namespace tavrin
