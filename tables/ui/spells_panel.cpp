/*
 * Shows a creature's known spells in a table and lets the user add, remove, memorise and forget
 * them. showSpells takes the sections and the names, fillRows builds the rows from them, and the
 * edit methods change the sections and then call fillRows again, so the table itself holds no data
 * of its own. Rows stand in the order of knownSpells, which lets a row's position serve as the
 * index of the spell it shows. Sorting the table would break that link.
 */
#include "tables/ui/spells_panel.h"

#include "model/ascii_case.h"
#include "model/text_codec.h"
#include "platform/qt_text.h"
#include "platform/ui.h"
#include "tables/ui/code_names.h"
#include "tables/ui/game_items.h"
#include "widgets/twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <ranges>

namespace tavrin {
namespace {

// The order must match the header labels and the texts that fillRows gives a row.
enum Column { TypeColumn, LevelColumn, NameColumn, CodeColumn, MemorizedColumn };

const QString kTitle = QStringLiteral("Spells");

// The result is at least 1, so the level box is never left without an entry.
int mostLevels(SpellType type) {
    return type == SpellType::Wizard ? 9 : type == SpellType::Priest ? 7 : 1;
}

QString typeText(std::int64_t type) {
    switch (type) {
    case 0:
        return QStringLiteral("Priest");
    case 1:
        return QStringLiteral("Wizard");
    case 2:
        return QStringLiteral("Innate");
    default:
        return QString::number(type);
    }
}

// The memorised copies of a known spell: the entries of its type's and level's info.
std::vector<std::size_t> memorizedCopies(const CreatureSections& s, const SectionEntry& known) {
    // Copies are matched by code, type and level, so two known entries that agree in these report
    // the same copies.
    std::vector<std::size_t> copies;
    for (const SectionEntry& info : s.memorization) {
        if (info.number(entry::MemoType, 2) != known.number(entry::SpellType, 2) ||
            info.number(entry::MemoLevel, 2) != known.number(entry::SpellLevel, 2))
            continue;
        // An info describes a run in the memorized list: first 4 and count 3 cover the indices 4,
        // 5 and 6. The test against the list's size cuts the run short, so with 6 entries the loop
        // ends after 5.
        const auto first = static_cast<std::size_t>(info.number(entry::MemoFirst, 4));
        const auto count = static_cast<std::size_t>(info.number(entry::MemoCount, 4));
        for (std::size_t i = first; i < first + count && i < s.memorized.size(); ++i)
            if (equalIgnoringAsciiCase(std::string_view(s.memorized[i].code()),
                                       std::string_view(known.code())))
                copies.push_back(i);
    }
    return copies;
}

QPushButton* button(const QString& text, const char* name, const QRect& place, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    return b;
}

} // namespace

SpellsPanel::SpellsPanel(Ui& ui, QWidget* parent) : QWidget(parent), ui_(ui) {
    setObjectName(QStringLiteral("SpellsPanel"));
    setFixedSize(twipsToPixels(*this, 6015), twipsToPixels(*this, 3000));
    lstvSpells = new QTreeWidget(this);
    lstvSpells->setObjectName(QStringLiteral("lstvSpells"));
    lstvSpells->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("Level"),
                                 QStringLiteral("Spell"), QStringLiteral("Code"),
                                 QStringLiteral("Memorised")});
    // The list is flat, so the rows need no space for expand arrows.
    lstvSpells->setRootIsDecorated(false);
    lstvSpells->setIconSize(QSize(kRowIconSide, kRowIconSide));
    lstvSpells->setGeometry(twipsRect(*this, 120, 120, 5775, 1800));
    lstvSpells->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for the whole header, which would otherwise set this column back to
    // fitting its contents.
    lstvSpells->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);

    cboSpellType = new QComboBox(this);
    cboSpellType->setObjectName(QStringLiteral("cboSpellType"));
    cboSpellType->addItems(
        {QStringLiteral("Priest"), QStringLiteral("Wizard"), QStringLiteral("Innate")});
    // The index is cast straight to SpellType, so the entries must keep the order priest, wizard,
    // innate that typeText also uses. The signal is not connected yet, hence the direct call of
    // fillLevels below.
    cboSpellType->setCurrentIndex(1);
    cboSpellType->setGeometry(twipsRect(*this, 120, 2010, 1100, 315));
    cboSpellLevel = new QComboBox(this);
    cboSpellLevel->setObjectName(QStringLiteral("cboSpellLevel"));
    cboSpellLevel->setGeometry(twipsRect(*this, 1290, 2010, 700, 315));
    txtSpellCode = new QLineEdit(this);
    txtSpellCode->setObjectName(QStringLiteral("txtSpellCode"));
    txtSpellCode->setPlaceholderText(QStringLiteral("Spell code"));
    txtSpellCode->setGeometry(twipsRect(*this, 2060, 2010, 1500, 315));
    cmdAddSpell =
        button(QStringLiteral("Add"), "cmdAddSpell", twipsRect(*this, 3630, 2010, 1100, 315), this);
    cmdRemoveSpell = button(QStringLiteral("Remove"), "cmdRemoveSpell",
                            twipsRect(*this, 4800, 2010, 1095, 315), this);
    cmdMemorize = button(QStringLiteral("Memorise"), "cmdMemorize",
                         twipsRect(*this, 3630, 2400, 1100, 315), this);
    cmdForget = button(QStringLiteral("Forget"), "cmdForget",
                       twipsRect(*this, 4800, 2400, 1095, 315), this);
    lblSpellsNote = new QLabel(this);
    lblSpellsNote->setObjectName(QStringLiteral("lblSpellsNote"));
    lblSpellsNote->setWordWrap(true);
    lblSpellsNote->setGeometry(twipsRect(*this, 120, 2380, 3440, 600));

    // Clearing the box loses its index, so the old one is read first and then limited to the new
    // range. Going from wizard level 9 (index 8) to priest gives min(8, 6) = 6, which is level 7.
    // On the first call the index is -1 and becomes 0.
    const auto fillLevels = [this] {
        const auto type = static_cast<SpellType>(cboSpellType->currentIndex());
        const int keep = cboSpellLevel->currentIndex();
        cboSpellLevel->clear();
        for (int level = 1; level <= mostLevels(type); ++level)
            cboSpellLevel->addItem(QString::number(level));
        cboSpellLevel->setCurrentIndex(std::min(std::max(keep, 0), cboSpellLevel->count() - 1));
    };
    fillLevels();
    connect(cboSpellType, &QComboBox::currentIndexChanged, this, fillLevels);
    connect(cmdAddSpell, &QPushButton::clicked, this, &SpellsPanel::addSpell);
    connect(txtSpellCode, &QLineEdit::returnPressed, this, &SpellsPanel::addSpell);
    connect(cmdRemoveSpell, &QPushButton::clicked, this, &SpellsPanel::removeSpell);
    connect(cmdMemorize, &QPushButton::clicked, this, [this] { memorize(true); });
    connect(cmdForget, &QPushButton::clicked, this, [this] { memorize(false); });
}

// Keeps pointers to both arguments, so they must outlive their use here. Sections that may not be
// edited are still listed, with the controls disabled and the reason in the note.
void SpellsPanel::showSpells(CreatureSections& sections, const CodeNames& names) {
    sections_ = &sections;
    names_ = &names;
    fillRows();
    const bool editable = sections.editable();
    for (QWidget* control :
         std::initializer_list<QWidget*>{cboSpellType, cboSpellLevel, txtSpellCode, cmdAddSpell,
                                         cmdRemoveSpell, cmdMemorize, cmdForget})
        control->setEnabled(editable);
    lblSpellsNote->setText(
        editable ? QString() : QStringLiteral("Read-only: %1.").arg(toQString(sections.problem)));
}

void SpellsPanel::fillRows() {
    // Read before clear() deletes the items. The choice is kept by position: after a removal the
    // spell that moved up is chosen, and after removing the last row this method chooses none.
    const int keep = chosenRow();
    lstvSpells->clear();
    QList<QTreeWidgetItem*> rows;
    for (const SectionEntry& known : sections_->knownSpells) {
        // The sections hold Windows-1252 text, while the name lookups and the table use the
        // converted code.
        const std::string code = fromWindows1252(known.code());
        const QString name = names_->spellName(code);
        auto* row = new QTreeWidgetItem(
            {typeText(known.number(entry::SpellType, 2)),
             QString::number(known.number(entry::SpellLevel, 2) + 1), name, toQString(code),
             QString::number(memorizedCopies(*sections_, known).size())});
        const QIcon icon = names_->spellIcon(code);
        // While icons are shown, a spell without one gets a blank icon so that its name lines up
        // with the others.
        row->setIcon(NameColumn, icon.isNull() && names_->showsIcons() ? blankRowIcon() : icon);
        const QString description = names_->spellDescription(code);
        row->setToolTip(NameColumn,
                        description.isEmpty() ? name : name + QStringLiteral("\n\n") + description);
        rows << row;
    }
    lstvSpells->addTopLevelItems(rows);
    if (keep >= 0 && keep < lstvSpells->topLevelItemCount())
        lstvSpells->setCurrentItem(lstvSpells->topLevelItem(keep));
}

int SpellsPanel::chosenRow() const {
    QTreeWidgetItem* row = lstvSpells->currentItem();
    return row == nullptr ? -1 : lstvSpells->indexOfTopLevelItem(row);
}

// False until showSpells has run, which also keeps the edit methods from following null pointers.
bool SpellsPanel::mayEdit() {
    return sections_ != nullptr && sections_->editable();
}

void SpellsPanel::addSpell() {
    if (!mayEdit())
        return;
    const std::string code = txtSpellCode->text().trimmed().toStdString();
    // A refused code stays in the field, so the user can correct it.
    if (auto refusal = codeRefusal(code)) {
        ui_.message(toQString(*refusal), kTitle);
        return;
    }
    const auto type = static_cast<SpellType>(cboSpellType->currentIndex());
    // The box index counts from 0 and the level passed here from 1.
    sections_->addKnownSpell(toWindows1252(code), type, cboSpellLevel->currentIndex() + 1);
    txtSpellCode->clear();
    fillRows();
}

void SpellsPanel::removeSpell() {
    const int row = chosenRow();
    if (!mayEdit() || row < 0)
        return;
    const SectionEntry known = sections_->knownSpells[static_cast<std::size_t>(row)];
    // The indices are gathered once, before the first removal. Going backwards keeps the remaining
    // ones valid: with copies at 3 and 5, removing 3 first would move the other to 4.
    for (const std::size_t copy : memorizedCopies(*sections_, known) | std::views::reverse)
        sections_->removeMemorizedSpell(copy);
    // The known entry goes last, after its memorised copies, so none stay behind for a spell that
    // is no longer known.
    sections_->removeKnownSpell(static_cast<std::size_t>(row));
    fillRows();
}

void SpellsPanel::memorize(bool add) {
    const int row = chosenRow();
    if (!mayEdit() || row < 0)
        return;
    const SectionEntry known = sections_->knownSpells[static_cast<std::size_t>(row)];
    const auto type = known.number(entry::SpellType, 2);
    if (add) {
        // A type outside 0 to 2, which the table shows as a number, has no SpellType to cast to.
        // Forgetting still works for it, since memorizedCopies compares the raw numbers.
        if (type < 0 || type > 2)
            return;
        // The code comes from the record and is already in its encoding, so it is passed on
        // unconverted.
        sections_->addMemorizedSpell(known.code(), static_cast<SpellType>(type),
                                     static_cast<int>(known.number(entry::SpellLevel, 2)) + 1);
    } else {
        const auto copies = memorizedCopies(*sections_, known);
        if (copies.empty())
            return;
        // One click forgets one copy, the last one found.
        sections_->removeMemorizedSpell(copies.back());
    }
    fillRows();
}

} // namespace tavrin
