// The form's controls: the row above the panels, the stack of section panels, and the boxes
// and lists as the panels add them.

#include "editor/record_form.h"

#include "editor/changes_panel.h"
#include "editor/edit_history.h"
#include "editor/panel_layout.h"
#include "editor/portraits_panel.h"
#include "editor/section_panel.h"
#include "platform/qt_text.h"
#include "tables/ui/bg2_proficiencies_panel.h"
#include "tables/ui/frm_state.h"
#include "tables/ui/inventory_panel.h"
#include "tables/ui/spells_panel.h"
#include "widgets/entry_list_box.h"
#include "widgets/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {
namespace {

const QColor kLightGrey{0xC0, 0xC0, 0xC0};

// The panels in the order of cboSection: the new ones stand beside those of the same kind.
constexpr std::array<int, section::Count> kPanelsInOrder = {0,
                                                            1,
                                                            2,
                                                            section::Bg2Proficiencies,
                                                            3,
                                                            4,
                                                            5,
                                                            6,
                                                            7,
                                                            section::Spells,
                                                            section::Launcher,
                                                            section::Changes};

} // namespace

int section::positionOf(int panel) {
    for (std::size_t i = 0; i < kPanelsInOrder.size(); ++i)
        if (kPanelsInOrder[i] == panel)
            return static_cast<int>(i);
    return -1;
}

int section::panelAt(int position) {
    if (position < 0 || position >= section::Count)
        return -1;
    return kPanelsInOrder[static_cast<std::size_t>(position)];
}

RecordForm::RecordForm(QWidget& window, Ui& ui, std::function<void()> clickSound)
    : window_(window), ui_(ui), clickSound_(std::move(clickSound)) {
    layOutSections();
    layOutTopRow();
    rows_ = fieldRows();
    installFieldChecks(window_);
    guardLists(window_);
    history_ = new EditHistory(*this);
    connect(history_, &EditHistory::changed, this, &RecordForm::showChanges);
    showEmptyState();
}

RecordForm::~RecordForm() = default;

bool RecordForm::pointPortraitsAt(const std::filesystem::path& folder) {
    return portraits_->pointListsAt(folder);
}

void RecordForm::hideExceptionalStrength() {
    showExceptionalStrength(false);
}

// The one place the exceptional strength and its slash are shown or hidden.
void RecordForm::showExceptionalStrength(bool shown) {
    if (!built(0))
        return;
    lblAttributes[attributeLabel::StrengthBonus]->setVisible(shown);
    txtAttributes[attribute::StrengthBonus]->setVisible(shown);
}

void RecordForm::showFirstSection() {
    cboSection->setCurrentIndex(0);
    cboSection->setFocus();
}

void RecordForm::resetOutlines() {
    if (inventory_ != nullptr)
        inventory_->resetOutlines();
}

void RecordForm::layOutTopRow() {
    constexpr int top = 2400;
    lblName = layout::label(window_, QStringLiteral("lblName"), QStringLiteral("Name:"),
                            twipsRect(window_, 120, top, 540, layout::kRowHeight));
    txtName = new QLineEdit(&window_);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(twipsRect(window_, 720, top, 2040, layout::kRowHeight));
    captions_.insert(txtName, lblName);

    lblSection = layout::label(window_, QStringLiteral("lblSection"), QStringLiteral("Section:"),
                               twipsRect(window_, 2820, top, 720, layout::kRowHeight));
    cboSection = new QComboBox(&window_);
    cboSection->setObjectName(QStringLiteral("cboSection"));
    // Wide enough for "BG2 Weapon Proficiencies".
    cboSection->setGeometry(twipsRect(window_, 3540, top, 2595, layout::kRowHeight));
    for (const std::string_view name : sectionNames())
        cboSection->addItem(toQString(name));
    connect(cboSection, &QComboBox::currentIndexChanged, this, &RecordForm::showSection);
}

// The panels themselves, empty; each gets its controls when first shown. The portraits are built
// at once: the start-up points their lists at the game's folder, and they cost little. The
// inventory comes with the first record, which it keeps the items of.
void RecordForm::layOutSections() {
    for (int i = 0; i < static_cast<int>(fraSection.size()); ++i) {
        auto* panel = new SectionPanel(i, &window_);
        panel->setGeometry(twipsRect(window_, 120, 2880, 6015, 3000));
        connect(panel, &SectionPanel::pointerMoved, this, &RecordForm::resetOutlines);
        fraSection[static_cast<std::size_t>(i)] = panel;
    }
    for (const int panel : {section::Portraits, section::Launcher}) {
        layOutSection(panel);
        built_[static_cast<std::size_t>(panel)] = true;
    }
}

void RecordForm::layOutSection(int index) {
    SectionPanel& panel = *fraSection[static_cast<std::size_t>(index)];
    switch (index) {
    case 0:
        layOutAttributesPanel(panel);
        break;
    case 1:
        layOutMoreAttributesPanel(panel);
        break;
    case 2:
        layOutProficienciesPanel(panel);
        break;
    case 3:
        layOutSavingThrowsPanel(panel);
        break;
    case 4:
        layOutResistancesPanel(panel);
        break;
    case section::Thieving:
        layOutThievingPanel(panel);
        break;
    case section::Portraits:
        portraits_ = new PortraitsPanel(&panel);
        portraits_->setGeometry(panel.rect());
        // It fills its section; following the pointer, it passes its moves on to the section.
        portraits_->setMouseTracking(true);
        break;
    case section::Inventory:
        inventory_ = new InventoryPanel(ui_, clickSound_, &panel);
        inventory_->setGeometry(panel.rect());
        inventory_->setMouseTracking(true);
        // Where a code is typed, the game's own items and spells are offered by name or code.
        offerGameCodes(*inventory_->txtItemCode, GameKind::Item, [this] { return game_.get(); });
        break;
    case section::Launcher: // the window lays it out
        break;
    case section::Bg2Proficiencies:
        bg2Proficiencies_ = new Bg2ProficienciesPanel(ui_, codeTables_.proficiencyLimits, &panel);
        bg2Proficiencies_->setGeometry(panel.rect());
        break;
    case section::Spells:
        spells_ = new SpellsPanel(ui_, &panel);
        spells_->setGeometry(panel.rect());
        offerGameCodes(*spells_->txtSpellCode, GameKind::Spell, [this] { return game_.get(); });
        break;
    case section::Changes:
        changes_ =
            new ChangesPanel([this](const FieldChange& change) { takeBack(change); }, &panel);
        changes_->setGeometry(panel.rect());
        break;
    default:
        break;
    }
}

void RecordForm::buildSection(int index) {
    if (index < 0 || index >= section::Count || built(index))
        return;
    built_[static_cast<std::size_t>(index)] = true;
    SectionPanel& panel = *fraSection[static_cast<std::size_t>(index)];
    layOutSection(index);
    installFieldChecks(panel);
    guardLists(panel);
    std::vector<FieldRow> rows = fieldRows();
    std::vector<std::size_t> newRows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows_[i].pending && !rows[i].pending)
            newRows.push_back(i);
    rows_ = std::move(rows);
    showBuiltSection(index, newRows);
    emit sectionBuilt(panel);
}

void RecordForm::showBuiltSection(int index, const std::vector<std::size_t>& newRows) {
    if (!open_) {
        showEmptyValues();
        return;
    }
    const auto show = [&](const CharacterRecord& values) {
        for (const std::size_t i : newRows)
            rows_[i].show(values);
        if (index == 1) {
            showClassControls(values);
            cboSpecialty->setCurrentIndex(
                entryForCode(CodedList::Specialty, values.Specialty).value_or(0));
        }
    };
    // The texts the new controls had shown at the last open or save stand for them in the
    // saved values, so that building a section is no change.
    if (savedValues_ && savedRecord_) {
        show(*savedRecord_);
        const QStringList asSaved = shownValues();
        if (asSaved.size() == savedValues_->size())
            for (qsizetype k = 0; k < asSaved.size(); ++k)
                if ((*savedValues_)[k].startsWith(QChar(kPendingMark)) &&
                    !asSaved[k].startsWith(QChar(kPendingMark)))
                    (*savedValues_)[k] = asSaved[k];
    }
    show(shown_);
    if (index == 1) {
        showStateSummary(*lblState, frmState->capturedFlags());
        if (entryForCode(CodedList::Specialty, shown_.Specialty))
            unlistedSpecialty_.reset();
        else
            unlistedSpecialty_ = shown_.Specialty; // a kit: "Non-Specialized" keeps it
    }
    if (index == section::Bg2Proficiencies)
        bg2Proficiencies_->showProficiencies(sections_, shown_.ClassCode,
                                             encoding_ == TextEncoding::Utf8);
    if (index == section::Spells && gameNames_)
        spells_->showSpells(sections_, *gameNames_);
    if (index == section::Changes)
        showChanges();
    for (const std::size_t i : newRows)
        if (auto* box = qobject_cast<QLineEdit*>(rows_[i].control); box && isCheckedBox(box))
            accepted_.insert(box, box->text());
}

void RecordForm::showSection(int position) {
    if (position == static_cast<int>(sectionNames().size()) - 1) {
        cboSection->setCurrentIndex(0); // the empty entry stands for the first section
        return;
    }
    const int shown = section::panelAt(position);
    buildSection(shown);
    for (SectionPanel* panel : fraSection)
        panel->hide();
    if (shown >= 0)
        fraSection[static_cast<std::size_t>(shown)]->show();
}

// Before a file is opened only the launcher panel shows, and nothing can be edited.
QWidget* RecordForm::stateDialog() const {
    return frmState;
}

void RecordForm::close() {
    open_ = false;
    if (frmState != nullptr)
        frmState->close();
    for (const FieldRow& row : rows_)
        if (auto* box = qobject_cast<QLineEdit*>(row.control))
            box->clear();
    txtName->clear();
    savedValues_.reset();
    savedRecord_.reset();
    history_->stop();
    acceptShownTexts(); // emptied boxes refuse nothing
    showEmptyState();
}

void RecordForm::showEmptyState() {
    cboSection->setCurrentIndex(section::positionOf(section::Launcher));
    showSection(section::positionOf(section::Launcher));
    txtName->setEnabled(false);
    cboSection->setEnabled(false);
    showEmptyValues();
}

// The controls built so far as they are before a file is opened.
void RecordForm::showEmptyValues() {
    hideExceptionalStrength();
    if (lblState == nullptr)
        return;
    lblState->setText(QStringLiteral("Normal"));
    QPalette grey = lblState->palette();
    grey.setColor(QPalette::WindowText, kLightGrey);
    lblState->setPalette(grey);
}

QLineEdit* RecordForm::addTextBox(QWidget& panel, const QString& name, QLabel* caption,
                                  const QString& toolTip, const QRect& twips) {
    auto* box = new QLineEdit(&panel);
    box->setObjectName(name);
    box->setToolTip(toolTip);
    box->setGeometry(twips);
    captions_.insert(box, caption);
    return box;
}

QLineEdit* RecordForm::addAttributeBox(QWidget& panel, int index, QLabel* caption,
                                       const QString& toolTip, const QRect& twips) {
    QLineEdit*& box = txtAttributes[static_cast<std::size_t>(index)];
    box = addTextBox(panel, QStringLiteral("txtAttributes_%1").arg(index), caption, toolTip, twips);
    return box;
}

QLabel* RecordForm::addAttributeLabel(QWidget& panel, int index, const QString& text,
                                      const QRect& twips, Qt::Alignment alignment) {
    QLabel*& caption = lblAttributes[static_cast<std::size_t>(index)];
    caption =
        layout::label(panel, QStringLiteral("lblAttributes_%1").arg(index), text, twips, alignment);
    return caption;
}

QComboBox* RecordForm::addList(QWidget& panel, const QString& name, QLabel* caption, CodedList list,
                               const QRect& twips) {
    // The drop-down shows whole entries even where the box is narrower.
    auto* box = new EntryListBox(24, &panel);
    box->setObjectName(name);
    box->setGeometry(twips);
    const bool fixed =
        list == CodedList::Attacks || list == CodedList::Fallen || list == CodedList::Specialty;
    if (!fixed) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr); // typing never chooses an entry
    }
    for (const std::string_view entry : entriesOf(list))
        box->addItem(toQString(entry));
    captions_.insert(box, caption);
    return box;
}

} // namespace tavrin
